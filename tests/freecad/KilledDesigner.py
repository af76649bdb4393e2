# A designer that hands a part over and is killed before it places it: FD STEP.
import json
import os
import signal
import socket
import sys

connection = socket.socket(fileno=int(sys.argv[1]))
stream = connection.makefile("rwb")


def call(request):
    stream.write((json.dumps(request) + "\n").encode("utf-8"))
    stream.flush()
    answer = json.loads(stream.readline())
    assert answer["ok"], answer
    return answer


call({"call": "hello", "protocol": 1})
call({"call": "savePart", "name": "", "label": "Shaft", "step": sys.argv[2], "design": "ZELMSH1"})
os.kill(os.getpid(), signal.SIGKILL)
