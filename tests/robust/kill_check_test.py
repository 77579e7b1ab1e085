#!/usr/bin/env python3
"""The kill test's judgement of a restarted store, on one small round: ticks 11 to 14 in the city,
earning pay and distance, with a material bought between ticks 12 and 13. The store kept the
state of tick 13; each case breaks one thing about it, and the judgement must name that fault
(or, for the kept state itself, find none). A judgement that waves faults through would leave the
kill test green however the saves broke."""
import importlib.machinery
import importlib.util
import os
import random
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader(
    "kill_test", os.path.join(HERE, "..", "..", "scripts", "kill-test"))
_spec = importlib.util.spec_from_loader("kill_test", _loader)
kt = importlib.util.module_from_spec(_spec)
_loader.exec_module(kt)

MATERIAL = ("MaterialTuneIndex0", 1)
PRICE = 600
KILL_TIME = 1.15  # seconds after the first logged tick


def logged(tick, money, drive, jump):
    return ('[1 s, City] prefs "KillTick" int %d "Money" int %d "DriveCount" float %r '
            '"FriftCount" float 0.5 "JumpCount" float %r' % (tick, money, drive, jump))


class KilledInTheCity(unittest.TestCase):
    def setUp(self):
        self.model = kt.Model()
        self.model.tick = 10
        self.model.totals = {"DriveCount": 1.0, "FriftCount": 0.5, "JumpCount": 0.2}
        start = self.model.money
        self.work = kt.Workload(self.model, random.Random(1))
        self.work.ticks(2)
        self.work.purchases.append((PRICE, MATERIAL, None, 12))
        self.work.ticks(2)
        # Pay earned by tick: 0, 5, then 3 and 10 after the purchase.
        self.stamps = [
            (0.0, logged(11, start, 1.0, 0.2)),
            (0.1, logged(12, start + 5, 1.1, 0.2)),
            (0.2, "[1 s, Garage] buy 0"),
            (0.3, logged(13, start - PRICE + 8, 1.2, 0.25)),
            (0.4, logged(14, start - PRICE + 10, 1.3, 0.3)),
        ]
        self.kept = {"KillTick": 13, "Money": start - PRICE + 9, "DriveCount": 1.2,
                     "FriftCount": 0.5, "JumpCount": 0.27, "MaterialTuneIndex01": 3}

    def test_each_fault_of_the_kept_state_is_named(self):
        start = self.model.money
        cases = [
            ("the kept state itself", {}, None),
            ("a total below the last restart's", {"DriveCount": 0.9}, "fell across the kill"),
            ("a total past what the next tick logged", {"JumpCount": 0.31}, "JumpCount is 0.31"),
            ("pay counted twice", {"Money": start - PRICE + 40}, "pay counted twice"),
            ("a purchase kept without its payment", {"Money": start + 9},
             "a purchase kept without its payment"),
            ("pay earned before the kept tick lost", {"Money": start - PRICE}, "pay lost"),
            ("a purchase lost though a later tick was kept", {"MaterialTuneIndex01": 0},
             "purchases kept, but tick 13"),
            ("writes older than a second lost",
             {"KillTick": 11, "MaterialTuneIndex01": 0, "Money": start, "DriveCount": 1.0,
              "JumpCount": 0.2}, "were lost"),
        ]
        for name, change, fault in cases:
            with self.subTest(name):
                state = dict(self.kept, **change)
                problems, _ = kt.check_round(self.model, self.work, state, self.stamps, KILL_TIME)
                if fault is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(fault in p for p in problems), problems)

    def test_the_loss_window_is_the_age_of_the_oldest_lost_write(self):
        _, window = kt.check_round(self.model, self.work, self.kept, self.stamps, KILL_TIME)
        self.assertAlmostEqual(window, KILL_TIME - 0.4)  # tick 14 was lost


if __name__ == "__main__":
    unittest.main()
