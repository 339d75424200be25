#!/usr/bin/env python3
"""What a run may not read or write is told, and ends it with status 1:
- run as nobody, a disk with a directory nobody may not list is named and not
  added, and its check names the directory;
- run as nobody (where this runs as root and setpriv is here; else that part
  is skipped, saying why), every reading command works on a catalogue in a
  folder nobody may not write, and on a read-only catalogue in a folder nobody
  may write, and leaves no file beside it; add is refused without calling it
  "not a catalogue";
- a PostgreSQL URL whose server refuses, or accepts and never answers, ends the
  run with status 1 within its connect timeout (10 s unless the URL sets one),
  in one plain line that shows no password.

usage: denied_access_test.py CDARCHIVE CDCOVERAGE MAKE_SAMPLE_DISK
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

CDARCHIVE, CDCOVERAGE, MAKE_SAMPLE_DISK = map(os.path.abspath, sys.argv[1:4])
passed, failures = 0, []


def check(condition, message):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(message)


def run(command, cwd, as_nobody=False, timeout=60):
    if as_nobody:
        # The build may lie where nobody cannot reach: a copy of the program
        # in a folder of its own runs instead.
        copy = os.path.join(PROGRAMS, os.path.basename(command[0]))
        if not os.path.exists(copy):
            shutil.copy(command[0], copy)
            os.chmod(copy, 0o755)
        command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                   copy] + command[1:]
    started = time.monotonic()
    done = subprocess.run(command, cwd=cwd, capture_output=True, timeout=timeout)
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"), time.monotonic() - started)


def sample_disk_for_nobody(work, what, folder_mode):
    """Writes the sample disk into work, whose mode becomes folder_mode; False,
    saying why, where nothing can run as nobody."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        print("skipped: %s needs root and setpriv to run as nobody" % what)
        return False
    os.chmod(work, folder_mode)
    subprocess.run([MAKE_SAMPLE_DISK, "disk"], cwd=work, check=True, capture_output=True)
    subprocess.run(["chmod", "-R", "a+rX", "disk"], cwd=work, check=True)
    return True


def read_only_catalogues(work):
    if not sample_disk_for_nobody(work, "the read-only catalogue", 0o755):
        return
    subprocess.run([CDARCHIVE, "add", "--as=d", "disk"], cwd=work, check=True, capture_output=True)
    readers = [
        [CDARCHIVE, "disks"], [CDARCHIVE, "manifest", "d"],
        [CDARCHIVE, "find", "--station=VELK"], [CDARCHIVE, "availability"], [CDCOVERAGE],
    ]
    expected = [run(command + ["--catalog=archive.db"] if command[0] == CDCOVERAGE else command,
                    work)[1] for command in readers]
    # The folder nobody may not write, then a writable one holding a file
    # nobody may only read.
    # A name that a URI would read otherwise.
    odd = os.path.join(work, "odd ?#%41.db")
    shutil.copy(os.path.join(work, "archive.db"), odd)
    status, out, err, _ = run([CDARCHIVE, "--catalog=" + odd, "disks"], work, as_nobody=True)
    check(status == 0 and out == expected[0], "as nobody, %r: exit %d, %s" % (odd, status, err))
    writable = os.path.join(work, "shared")
    os.mkdir(writable)
    shutil.copy(os.path.join(work, "archive.db"), writable)
    os.chmod(os.path.join(writable, "archive.db"), 0o644)
    os.chmod(writable, 0o1777)
    for folder in [work, writable]:
        before = sorted(os.listdir(folder))
        for command, output in zip(readers, expected):
            command = command[:1] + ["--catalog=" + os.path.join(folder, "archive.db")] + command[1:]
            status, out, err, _ = run(command, work, as_nobody=True)
            check(status == 0 and out == output,
                  "as nobody in %s: %s: exit %d, %s" % (folder, " ".join(command[1:]), status, err))
        check(sorted(os.listdir(folder)) == before,
              "files left beside the catalogue in %s: %s" % (folder, os.listdir(folder)))
        # A check is remembered in the catalogue: in one nobody may not write
        # it fails, and says so.
        for command in [["add", "--as=e", "disk"], ["check", "--as=d", "disk"]]:
            status, out, err, _ = run(
                [CDARCHIVE, "--catalog=" + os.path.join(folder, "archive.db")] + command, work,
                as_nobody=True)
            check(status == 1 and "not a cdarchive catalogue" not in err and
                  err.startswith("cdarchive: catalogue ") and err.count("\n") == 1 and
                  (command[0] == "add" or out == "" or err.endswith(": the check is not recorded\n")),
                  "%s as nobody in %s: exit %d, %s" % (command[0], folder, status, err))


def unlistable_directories(work):
    if not sample_disk_for_nobody(work, "the unlistable directory", 0o1777):
        return
    status, _, err, _ = run([CDARCHIVE, "add", "disk"], work, as_nobody=True)
    check(status == 0, "the readable disk as nobody: exit %d, %s" % (status, err))
    os.chmod(os.path.join(work, "disk", "20060616"), 0o700)
    for options in [[], ["--no-fixity"]]:
        status, out, err, _ = run([CDARCHIVE, "add", "--as=again"] + options + ["disk"], work,
                                  as_nobody=True)
        check(status == 1 and out == "" and err ==
              "cdarchive: again: directory disk/20060616/ cannot be listed\n"
              "cdarchive: again: not added, as what those directories hold is unknown\n",
              "add %s as nobody: exit %d, %r %r" % (options, status, out, err))
    status, out, _, _ = run([CDARCHIVE, "check", "disk"], work, as_nobody=True)
    check(status == 1 and out.startswith("unreadable 20060616/: the directory cannot be listed\n")
          and "\nmissing " not in out, "check as nobody: exit %d, %r" % (status, out))
    os.chmod(os.path.join(work, "disk", "20060616"), 0o755)


def failing_servers(work):
    # Nothing listens: refused, told in one line without the passwords.
    unused = socket.socket()
    unused.bind(("127.0.0.1", 0))
    port = unused.getsockname()[1]
    unused.close()
    url = "postgresql://keeper:s3cret@127.0.0.1:%d/archive?password=0ther" % port
    status, _, err, _ = run([CDARCHIVE, "--catalog=" + url, "disks"], work)
    check(status == 1 and err.count("\n") == 1 and "s3cret" not in err and "0ther" not in err
          and "\\x" not in err and "keeper:***@127.0.0.1" in err and "password=***" in err,
          "a refused connection: exit %d, %r" % (status, err))
    status, _, err, _ = run([CDCOVERAGE, "--catalog=" + url], work)
    check(status == 1 and "s3cret" not in err and "0ther" not in err,
          "cdcoverage on a refused connection: exit %d, %r" % (status, err))
    # Accepts, and never answers.
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(8)
    port = silent.getsockname()[1]
    for url, limit in [("postgresql://127.0.0.1:%d/archive?connect_timeout=2" % port, 2),
                       ("postgresql://127.0.0.1:%d/archive" % port, 10)]:
        try:
            status, _, err, took = run([CDARCHIVE, "--catalog=" + url, "disks"], work,
                                       timeout=limit + 20)
            check(status == 1 and limit - 1 <= took < limit + 5 and err.count("\n") == 1,
                  "a silent server, limit %d s: exit %d after %.1f s, %r" % (limit, status, took, err))
        except subprocess.TimeoutExpired:
            check(False, "a silent server held cdarchive past %d s" % (limit + 20))
    silent.close()


PROGRAMS = tempfile.mkdtemp()
os.chmod(PROGRAMS, 0o755)
with tempfile.TemporaryDirectory() as work:
    read_only_catalogues(work)
with tempfile.TemporaryDirectory() as work:
    unlistable_directories(work)
with tempfile.TemporaryDirectory() as work:
    failing_servers(work)
shutil.rmtree(PROGRAMS)
for failure in failures:
    print("FAILED:", failure)
print("%d passed, %d failed" % (passed, len(failures)))
sys.exit(1 if failures else 0)
