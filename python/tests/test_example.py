"""examples/parameter_study.py on a LocalCluster of two workers against direct calls."""

import os
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(os.environ["ZELM_SOURCE_DIR"]) / "examples"))

import parameter_study  # noqa: E402


class ParameterStudyTest(unittest.TestCase):
    def test_a_local_cluster_gives_the_direct_results_in_order(self):
        from dask.distributed import Client, LocalCluster

        study = parameter_study.variants(1000)
        self.assertEqual(len(set(study)), 1000)
        with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            outcomes = parameter_study.run_study(client, study, chunk_size=100)
        self.assertEqual([o.variant for o in outcomes], study)
        # Every fifth variant called directly, in this process.
        for outcome in outcomes[::5]:
            self.assertEqual(outcome, parameter_study.evaluate(outcome.variant))
        # The study varies what it says it varies.
        table = parameter_study.frame(outcomes)
        self.assertGreater(table["largest_reduced_stress_MPa"].nunique(), 900)
        self.assertTrue((table["gear_deflection_mm"] > 0).all())

    def test_the_base_variant_is_the_line_shaft(self):
        # Diameter 240 mm, bearings 100 mm from each end: the line shaft of the command-line tests.
        text = (Path(os.environ["ZELM_SOURCE_DIR"]) / "tests/cli/golden/calc/line-shaft.txt").read_text().strip()
        variant = parameter_study.Variant(0.24, 0.1, 0.1)
        self.assertEqual(parameter_study.line_shaft(variant), parameter_study.zelm_shaft.Design(text))


if __name__ == "__main__":
    unittest.main()
