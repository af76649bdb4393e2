# Builds one keyed material database file from its readable SQL script with the sqlcipher shell.
# Run as: cmake -DSQLCIPHER=<shell> -DSCHEMA=<table script> -DSQL=<rows script>
#         -DSETTINGS=<settings file> -DOUTPUT=<file> -P BuildMaterialDatabase.cmake
# The table script (the same for every standard) runs before the standard's rows.
# The key is the setting DatabasePassword of the settings file. It goes to the shell only through
# a short-lived script readable by the owner alone, never on a command line or in the build log.
foreach(variable SQLCIPHER SCHEMA SQL SETTINGS OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "BuildMaterialDatabase: ${variable} is not set")
  endif()
endforeach()

file(STRINGS "${SETTINGS}" lines REGEX "^[ \t]*[Dd][Aa][Tt][Aa][Bb][Aa][Ss][Ee][Pp][Aa][Ss][Ss][Ww][Oo][Rr][Dd][ \t]*=")
if(NOT lines)
  message(FATAL_ERROR "BuildMaterialDatabase: the settings file has no DatabasePassword")
endif()
list(GET lines 0 line)
string(REGEX REPLACE "^[^=]*=[ \t]*" "" key "${line}")
string(STRIP "${key}" key)
if(key STREQUAL "")
  message(FATAL_ERROR "BuildMaterialDatabase: the setting DatabasePassword is empty")
endif()
string(REPLACE "'" "''" key "${key}")

get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(script "${OUTPUT}.keyscript")
set(partial "${OUTPUT}.partial")
file(REMOVE "${script}" "${partial}")
file(TOUCH "${script}")
file(CHMOD "${script}" PERMISSIONS OWNER_READ OWNER_WRITE)
file(READ "${SCHEMA}" schema)
file(READ "${SQL}" sql)
file(WRITE "${script}" "PRAGMA key = '${key}';\n${schema}\n${sql}")

execute_process(
  COMMAND "${SQLCIPHER}" -bail "${partial}"
  INPUT_FILE "${script}"
  RESULT_VARIABLE result
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
file(REMOVE "${script}")
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "BuildMaterialDatabase: ${SQL} failed: ${errors}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
