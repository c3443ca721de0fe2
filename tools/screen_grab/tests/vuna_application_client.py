#!/usr/bin/python3
"""A python3-dbus client of the program's "Vuna.Application", late-bound as a script calls it.
  vuna_application_client.py open WORK      opens WORK/a.log by its path alone, finds in the view,
                                            checks the errors, opens b.log and c.log, arranges
  vuna_application_client.py quit CODE      sets ReturnValue to CODE and quits the program
Prints "ok" or the failures."""
import sys

try:
    import dbus
    import dbus.lowlevel
except ImportError:
    print("SKIP: python3-dbus is not installed (scripts/packages.txt)")
    sys.exit(77)

METHOD, GET, PUT = 1, 2, 4
bus = dbus.SessionBus()
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def plain(value):
    if isinstance(value, (dbus.Array, list)):
        return [plain(v) for v in value]
    if isinstance(value, str):
        return str(value)
    return int(value)


def dispatch(path):
    return dbus.Interface(bus.get_object("Vuna.Application", path), "vuna.Automation1.Dispatch")


def invoke(obj, name, kind, *args):
    results = obj.Invoke(name, dbus.Byte(kind), dbus.Array(list(args), signature="v"))
    return plain(results[0]) if results else None


def error_of(path, name, kind, *args):
    """The error name and the whole body of a failing Invoke."""
    message = dbus.lowlevel.MethodCallMessage("Vuna.Application", path, "vuna.Automation1.Dispatch", "Invoke")
    message.append(name, dbus.Byte(kind), dbus.Array(list(args), signature="v"), signature="syav")
    replies = []
    bus.send_message_with_reply(message, replies.append, 60.0).block()
    if not isinstance(replies[0], dbus.lowlevel.ErrorMessage):
        return None, []
    return replies[0].get_error_name(), [plain(a) for a in replies[0].get_args_list()]


root = dbus.Interface(bus.get_object("Vuna.Application", "/vuna"), "vuna.Automation1.Server")
app_path = root.CreateObject("Vuna.Application")
app = dispatch(app_path)
mode = sys.argv[1]
if mode == "open":
    work = sys.argv[2]
    # The path alone: WantsSecondView 0, MustExist 1, DontWait 0, so the lines are valid on return.
    view_path = invoke(app, "Open", METHOD, dbus.String(work + "/a.log"))
    view = dispatch(view_path)
    check("lines of the opened view", invoke(view, "Lines", GET), 100)
    # Find hands back the match count: line 5 and lines 50 to 59.
    check("Find of \"line 5\"", invoke(view, "Find", METHOD, dbus.String("line 5")), 11)
    check("ViewCount", invoke(app, "ViewCount", GET), 1)
    check("the same path again", plain(invoke(dispatch(invoke(app, "Open", METHOD, dbus.String(work + "/a.log"))),
                                               "Path", GET)), work + "/a.log")
    check("ViewCount after the same path", invoke(app, "ViewCount", GET), 1)
    check("GetView(5)", error_of(app_path, "GetView", METHOD, dbus.Int32(5)),
          ("vuna.Automation1.Error.Failed",
           ["Invalid index for view access!", "AutApplication", 0x80004005 - 2**32, "IApplication"]))
    check("a missing file", error_of(app_path, "Open", METHOD, dbus.String(work + "/missing.log"))[1][0],
          f'No such file: "{work}/missing.log"')
    for name in ("b.log", "c.log"):
        invoke(app, "Open", METHOD, dbus.String(work + "/" + name))
    check("ViewCount of three", invoke(app, "ViewCount", GET), 3)
    invoke(app, "ArrangeWindows", METHOD, dbus.Int32(0))
    check("IsOpen is -1 for true", invoke(app, "IsOpen", METHOD, dbus.String(work + "/b.log")), -1)
elif mode == "quit":
    code = int(sys.argv[2])
    invoke(app, "ReturnValue", PUT, dbus.Int32(code))
    check("ReturnValue", invoke(app, "ReturnValue", GET), code)
    invoke(app, "Quit", METHOD)
else:
    print("usage: vuna_application_client.py open WORK | quit CODE")
    sys.exit(2)
if failures:
    print("FAIL:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("ok")
