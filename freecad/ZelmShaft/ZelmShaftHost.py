# The add-on's end of the designer's remote host: starts the ZELM Shaft designer as a child with
# one end of a socket pair, answers its calls (one JSON object per line, docs/freecad.md) and
# performs them in the FreeCAD document. The designer builds the part; this end only loads the
# STEP file it hands over. The document changes in two places only, each one undo step: a
# selected shaft updated (savePart) and a new shaft placed (place). A designer that ends in
# between, killed or not, leaves the document as it was.

import json
import os
import select
import socket
import subprocess
import time

import FreeCAD

import ZelmShaftObject as shafts

translate = FreeCAD.Qt.translate

PROTOCOL = 1
# FreeCAD's unit schemas that show lengths in inches (US customary, imperial decimal, building US,
# imperial civil); every other schema shows millimetres.
INCH_SCHEMAS = (2, 3, 5, 7)
QUANTITIES = ("Length", "Angle", "Area", "Volume", "Mass", "Density", "Force", "Stress")


def documentUnits():
    """The document units the designer shows, from FreeCAD's unit schema and its decimals."""
    parameters = FreeCAD.ParamGet("User parameter:BaseApp/Preferences/Units")
    schema = parameters.GetInt("UserSchema", 0)
    decimals = max(0, min(15, parameters.GetInt("Decimals", 2)))
    if schema in INCH_SCHEMAS:
        units = {"Length": "in", "Area": "in2", "Volume": "in3", "Mass": "lb",
                 "Density": "lb/in3", "Force": "lbf", "Stress": "psi"}
    else:
        units = {"Length": "mm", "Area": "mm2", "Volume": "mm3", "Mass": "kg",
                 "Density": "kg/m3", "Force": "N", "Stress": "MPa"}
    units["Angle"] = "deg"
    for quantity in QUANTITIES:
        units[quantity + "Precision"] = decimals
    return units


def materialStandard():
    return FreeCAD.ParamGet(shafts.PARAMETERS).GetInt("Standard", 1)


def designerCommand():
    """The designer program, told to reach its host through the socket {fd}."""
    program = shafts.programPath("zelm-shaft-designer", "ZELM_SHAFT_DESIGNER", "DesignerProgram")
    return [program, "--remote-host", "{fd}"]


class SessionResult:
    def __init__(self):
        self.returncode = None
        self.output = ""
        self.errors = ""
        self.created = []   # names of the shafts placed
        self.updated = []   # names of the shafts updated
        self.hostErrors = []  # what this end refused, as told to the designer


class HostSession:
    """One run of the designer on a document.

    update: the designer opens in update mode on `selection` (document objects as selected);
    else it creates a new shaft, placed at `placement` (default: the origin) inside `container`
    (an App::Part, or None)."""

    def __init__(self, doc, update, selection=(), placement=None, container=None, standard=None):
        self.doc = doc
        self.update = update
        self.selection = list(selection)
        self.placement = placement
        self.container = container
        self.standard = materialStandard() if standard is None else standard
        self.staged = {}
        self.result = SessionResult()

    # -- calls -------------------------------------------------------------------------------
    def selectedShafts(self):
        """The shafts among the selection (a Link stands for the shaft it shows)."""
        found = {}
        for obj in self.selection:
            linked = obj.getLinkedObject(True) if hasattr(obj, "getLinkedObject") else obj
            if shafts.isShaft(linked) and linked.Document == self.doc:
                found[linked.Name] = linked
        return found

    def hello(self, request):
        if request.get("protocol") != PROTOCOL:
            raise RuntimeError(translate("ZelmShaft", "The designer speaks protocol {}, the add-on {}.")
                               .format(request.get("protocol"), PROTOCOL))
        items = []
        for obj in self.selection:
            linked = obj.getLinkedObject(True) if hasattr(obj, "getLinkedObject") else obj
            if shafts.isShaft(linked) and linked.Document == self.doc:
                items.append({"kind": "shaft", "name": linked.Name, "design": linked.Design})
            else:
                items.append({"kind": "other", "name": obj.Name})
        return {"protocol": PROTOCOL, "mode": "update" if self.update else "new",
                "standard": self.standard,
                "document": {"name": self.doc.Name, "path": self.doc.FileName},
                "units": documentUnits(), "selection": items}

    def savePart(self, request):
        shape = shafts.readShape(request["step"])
        design = request["design"]
        name = request.get("name") or ""
        if not name:
            token = request.get("label") or "Shaft"
            self.staged[token] = (design, shape)
            return {"name": token}
        obj = self.selectedShafts().get(name)
        if obj is None:
            raise RuntimeError(translate("ZelmShaft", "{} is not a selected ZELM shaft.").format(name))
        self.doc.openTransaction(translate("ZelmShaft", "Update shaft"))
        try:
            obj.Proxy.handOver(obj, design, shape)
            self.doc.recompute()
        except Exception:
            self.doc.abortTransaction()
            raise
        self.doc.commitTransaction()
        self.result.updated.append(obj.Name)
        return {"name": obj.Name}

    def place(self, request):
        token = request.get("name")
        if token not in self.staged:
            raise RuntimeError(translate("ZelmShaft", "No part {} was handed over.").format(token))
        design, shape = self.staged.pop(token)
        self.doc.openTransaction(translate("ZelmShaft", "New shaft"))
        try:
            obj = shafts.makeShaft(self.doc, design, shape, self.placement, self.container, label=token)
            self.doc.recompute()
        except Exception:
            self.doc.abortTransaction()
            raise
        self.doc.commitTransaction()
        self.result.created.append(obj.Name)
        return {"name": obj.Name}

    def refresh(self, request):
        self.doc.recompute()
        return {}

    def answer(self, line):
        try:
            request = json.loads(line)
            handler = {"hello": self.hello, "savePart": self.savePart, "place": self.place,
                       "refresh": self.refresh}.get(request.get("call"))
            if handler is None:
                raise RuntimeError(translate("ZelmShaft", "Unknown call {}.").format(request.get("call")))
            reply = handler(request)
            reply["ok"] = True
        except Exception as error:  # every refusal goes back to the designer, which says so
            text = str(error) or type(error).__name__
            self.result.hostErrors.append(text)
            FreeCAD.Console.PrintError("ZELM Shaft: {}\n".format(text))
            reply = {"ok": False, "error": text}
        return (json.dumps(reply) + "\n").encode("utf-8")

    # -- the run -----------------------------------------------------------------------------
    def run(self, command=None, idle=None):
        """Runs the designer (`command`: the program and its arguments, "{fd}" standing for the
        socket) until it ends; idle() is called while it runs (the GUI's event processing)."""
        command = designerCommand() if command is None else command
        ours, theirs = socket.socketpair()
        args = [part.replace("{fd}", str(theirs.fileno())) for part in command]
        # The designer is a Qt 6 program: FreeCAD's Qt 5 plugin folders are not for it.
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH")}
        child = subprocess.Popen(args, pass_fds=(theirs.fileno(),), stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment)
        theirs.close()
        output = {child.stdout.fileno(): bytearray(), child.stderr.fileno(): bytearray()}
        received = bytearray()
        open_ = [ours.fileno()] + list(output)
        try:
            while open_:
                ready, _, _ = select.select(open_, [], [], 0.05)
                for fd in ready:
                    data = os.read(fd, 65536)
                    if not data:
                        open_.remove(fd)
                        continue
                    if fd in output:
                        output[fd] += data
                        continue
                    received += data
                    while b"\n" in received:
                        line, _, rest = bytes(received).partition(b"\n")
                        received = bytearray(rest)
                        try:
                            ours.sendall(self.answer(line.decode("utf-8")))
                        except OSError:  # the designer has gone; its output still comes
                            received.clear()
                            if ours.fileno() in open_:
                                open_.remove(ours.fileno())
                if idle is not None:
                    idle()
            self.result.returncode = child.wait()
        finally:
            ours.close()
            if child.poll() is None:
                child.kill()
                child.wait()
            # A part handed over but never placed is dropped with the session.
            self.staged.clear()
        self.result.output = output[child.stdout.fileno()].decode("utf-8", "replace")
        self.result.errors = output[child.stderr.fileno()].decode("utf-8", "replace")
        return self.result
