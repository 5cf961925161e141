"""What the system test scripts share: failing with a message, waiting for a condition, and the
demo disc written by the disc tool of the build."""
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
