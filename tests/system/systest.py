"""What the system test scripts share: failing with a message, waiting for a condition, the
demo disc written by the disc tool of the build, and the catalogue run on it."""
import contextlib
import os
import subprocess
import sys
import time

TIMEOUT = 60.0


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT):
    """probe's first true answer, polled until timeout seconds have passed."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def write_demo_disc(bin_dir, folder):
    subprocess.run([os.path.join(bin_dir, "disctool"), "demo", folder], check=True, stdout=subprocess.DEVNULL)


@contextlib.contextmanager
def running_catalogue(bin_dir, disc, args, env):
    """The catalogue of the build started on disc with args; killed on the way out of the block
    when it is still running."""
    process = subprocess.Popen([os.path.join(bin_dir, "catalogue")] + list(args), cwd=disc, env=env)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def expect_clean_end(process, what):
    """Waits for the program to end and fails unless it ended with 0, saying what ended with
    the code it ended with, e.g. what = "the catalogue ended with"."""
    code = process.wait(timeout=TIMEOUT)
    if code != 0:
        fail("%s %d" % (what, code))
