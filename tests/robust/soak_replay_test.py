#!/usr/bin/env python3
"""A soak seed replays its run: the same seed played twice at once (the two runs' loads race for
the machine, as a rerun on another machine would) gives the same frames, the same script and the
same final store, and another seed gives another run. A failing run that did not fail again from
its seed could not be looked into.
    soak_replay_test.py SOAK ASSETS"""
import os
import re
import subprocess
import sys
import unittest

SOAK, ASSETS = sys.argv[1], sys.argv[2]
MINUTES = "3"
SUMMARY = re.compile(r"(\d+) frames, (\d+) actions")
FINGERPRINT = re.compile(r"fingerprint ([0-9a-f]+)")


def start(seed):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", CARDRIVE_PROBE_URL="")
    return subprocess.Popen([SOAK, "--assets", ASSETS, "--minutes", MINUTES, "--seed", str(seed)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)


def outcome(run):
    out, _ = run.communicate(timeout=600)
    if run.returncode != 0:
        raise AssertionError("the soak failed:\n" + out)
    summary, fingerprint = SUMMARY.search(out), FINGERPRINT.search(out)
    if not summary or not fingerprint:
        raise AssertionError("the soak printed no summary or fingerprint:\n" + out)
    return {"frames": int(summary.group(1)), "actions": int(summary.group(2)),
            "fingerprint": fingerprint.group(1)}


class SeedReplaysTheRun(unittest.TestCase):
    def test_same_seed_same_run_and_other_seed_other_run(self):
        runs = [start(seed) for seed in (4242, 4242, 4243)]
        first, again, other = [outcome(run) for run in runs]
        self.assertEqual(first, again, "the same seed played two different runs")
        self.assertNotEqual(first["fingerprint"], other["fingerprint"],
                            "two seeds played the same run")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
