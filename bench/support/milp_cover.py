#!/usr/bin/python3
# A covering problem solved by a MILP solver, for the minimiser benchmark.
#   milp_cover.py highs|cbc|glpk SECONDS
# Each request line: "ROWS|COST:ROW ROW ...;COST:ROW ...", one entry per
# column (a prime implicant); each row must be covered. Each answer line:
# "TERMS LITERALS MICROSECONDS PROVEN", where a column's cost is TERM plus its
# literals, so the minimum has the fewest terms first. HiGHS is scipy's
# milp, with a relative gap of 0 (its default, 1e-4, is more than a literal
# on such costs, so it would call a cover proven that is not minimal); CBC
# and GLPK are their command-line solvers on an LP file (both stop at a gap
# of 0 by default).
import os
import re
import subprocess
import sys
import tempfile
import time

TERM = 1 << 15


def parse(line):
    rows_text, columns_text = line.split("|", 1)
    columns = []
    for entry in columns_text.split(";"):
        if not entry:
            continue
        cost, rows = entry.split(":")
        columns.append((int(cost), [int(r) for r in rows.split()]))
    return int(rows_text), columns


def answer(objective, proven):
    cost = int(round(objective))
    return cost // TERM, cost % TERM, proven


def solve_highs(rows, columns, seconds):
    import numpy as np
    from scipy.optimize import Bounds, LinearConstraint, milp
    from scipy.sparse import csc_matrix

    data, row_index, column_start = [], [], [0]
    for _, covered in columns:
        row_index.extend(covered)
        data.extend([1.0] * len(covered))
        column_start.append(len(row_index))
    matrix = csc_matrix((data, row_index, column_start), shape=(rows, len(columns)))
    costs = np.array([TERM + literals for literals, _ in columns], dtype=float)
    result = milp(costs, constraints=LinearConstraint(matrix, lb=1, ub=np.inf),
                  integrality=np.ones(len(columns)), bounds=Bounds(0, 1),
                  options={"time_limit": seconds, "mip_rel_gap": 0})
    if result.x is None:
        return None
    return answer(result.fun, result.status == 0)


def lp_file(rows, columns, directory):
    path = os.path.join(directory, "cover.lp")
    covering = [[] for _ in range(rows)]
    for c, (_, covered) in enumerate(columns):
        for r in covered:
            covering[r].append(c)
    with open(path, "w") as out:
        out.write("Minimize\n obj: " + " + ".join(
            "%d x%d" % (TERM + literals, c) for c, (literals, _) in enumerate(columns)) + "\n")
        out.write("Subject To\n")
        for r, cs in enumerate(covering):
            out.write(" r%d: " % r + " + ".join("x%d" % c for c in cs) + " >= 1\n")
        out.write("Binary\n " + " ".join("x%d" % c for c in range(len(columns))) + "\nEnd\n")
    return path


def solve_cbc(rows, columns, seconds):
    with tempfile.TemporaryDirectory() as directory:
        path = lp_file(rows, columns, directory)
        solution = os.path.join(directory, "solution.txt")
        subprocess.run(["cbc", path, "sec", str(seconds), "threads", "1", "solve", "solu", solution],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not os.path.exists(solution):
            return None
        first = open(solution).readline()
        found = re.search(r"objective value\s+([-0-9.e+]+)", first)
        if not found or first.startswith("Infeasible"):
            return None
        return answer(float(found.group(1)), first.startswith("Optimal"))


def solve_glpk(rows, columns, seconds):
    with tempfile.TemporaryDirectory() as directory:
        path = lp_file(rows, columns, directory)
        report = os.path.join(directory, "report.txt")
        subprocess.run(["glpsol", "--lp", path, "--tmlim", str(int(seconds)), "-o", report],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not os.path.exists(report):
            return None
        text = open(report).read()
        found = re.search(r"Objective:\s+obj = ([-0-9.e+]+)", text)
        status = re.search(r"Status:\s+(.*)", text)
        if not found or not status or "UNDEFINED" in status.group(1):
            return None
        return answer(float(found.group(1)), status.group(1).strip() == "INTEGER OPTIMAL")


SOLVERS = {"highs": solve_highs, "cbc": solve_cbc, "glpk": solve_glpk}


def main():
    if sys.argv[1] == "highs":
        import scipy.optimize  # noqa: F401  (loaded before the first timed call)
    solve = SOLVERS[sys.argv[1]]
    seconds = float(sys.argv[2])
    for line in sys.stdin:
        rows, columns = parse(line.strip())
        start = time.perf_counter()
        result = solve(rows, columns, seconds) if rows > 0 else (0, 0, True)
        elapsed = (time.perf_counter() - start) * 1e6
        if result is None:
            print("fail", flush=True)
        else:
            print("%d %d %.0f %d" % (result[0], result[1], elapsed, 1 if result[2] else 0), flush=True)


if __name__ == "__main__":
    main()
