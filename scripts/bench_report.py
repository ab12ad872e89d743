#!/usr/bin/env python3
"""The timing half of scripts/bench: times each reader on the cached photo
folders, takes medians, and writes bench/report.md, the chart and the README's
performance table. Run through scripts/bench, which builds what it needs."""

import argparse
import json
import os
import platform
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MASK = "%Y-%m-%d %H-%M-%S"
README_START = "<!-- bench:start -->"
README_END = "<!-- bench:end -->"


def load():
    return Path("/proc/loadavg").read_text().split()[:3]


def timed(argv, cwd=None, env=None):
    """Wall seconds and peak resident MB of one run of argv."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"bench: {argv[0]} failed with status {status}")
    return elapsed, usage.ru_maxrss / 1024.0


def median_run(argv, runs, cwd=None, env=None):
    results = [timed(argv, cwd, env) for _ in range(runs)]
    return statistics.median(r[0] for r in results), statistics.median(r[1] for r in results)


def view_reads(build, sizes, runs, env):
    """Median seconds of the in-process list read and the desktop view's read, by size."""
    program = build / "bench" / "bench_folder_read"
    wanted = "|".join(str(s) for s in sizes)
    out = subprocess.run(
        [str(program), f"--benchmark_filter=^BM_(Cli|View)Read/({wanted})/", f"--benchmark_repetitions={runs}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        env=env, check=True, capture_output=True, text=True).stdout
    found = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        kind, size = entry["run_name"].split("/")[:2]
        found[(kind, int(size))] = entry["real_time"] / 1000.0  # reported in ms
    return found


def chart(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import matplotlib.ticker

    sizes = [r["size"] for r in rows]
    fig, ax = plt.subplots(figsize=(6.4, 3.6), dpi=100)
    for key, label in (("cli", "lorvexandrin-cli list"), ("view", "desktop program (offscreen)"),
                       ("exiv2", "exiv2"), ("exiftool", "exiftool")):
        points = [(r["size"], r["size"] / r[key][0]) for r in rows if r.get(key)]
        if points:
            ax.plot([p[0] for p in points], [p[1] for p in points], marker="o", label=label)
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xticks(sizes)
    ax.set_xticklabels([f"{s:,}" for s in sizes])
    ax.xaxis.set_minor_formatter(matplotlib.ticker.NullFormatter())
    ax.set_xlabel("photos in the folder")
    ax.set_ylabel("photos per second")
    ax.set_title("Listing a folder of small JPEGs (shared 2-core machine)")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path)


def cell(value):
    if not value:
        return "–"
    seconds, mb = value
    return f"{seconds:.2f} s, {mb:.0f} MB" if mb else f"{seconds:.2f} s"


def table(rows):
    lines = ["| photos | lorvexandrin-cli list | exiv2 | exiftool | desktop read | desktop ÷ in-process read | CLI ÷ exiv2 |",
             "|---:|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        ratio_view = f"{r['view'][0] / r['inproc']:.2f}×" if r.get("view") and r.get("inproc") else "–"
        ratio_exiv2 = f"{r['cli'][0] / r['exiv2'][0]:.2f}×" if r.get("exiv2") else "–"
        lines.append(f"| {r['size']:,} | {cell(r['cli'])} | {cell(r.get('exiv2'))} | {cell(r.get('exiftool'))} "
                     f"| {cell(r.get('view'))} | {ratio_view} | {ratio_exiv2} |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--sizes", default="1000,5000,20000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--replot", action="store_true", help="write the report again from the last results")
    args = parser.parse_args()
    build = (ROOT / args.build).resolve()
    sizes = [int(s) for s in args.sizes.split(",")]
    runs = max(1, args.runs)
    # Each figure is kept as soon as it is measured, so a late failure loses none of them.
    results = build / "bench" / "results.json"
    if args.replot:
        saved = json.loads(results.read_text())
        write_report(saved["rows"], saved["runs"], saved["load_before"], saved["load_after"])
        return

    home = tempfile.TemporaryDirectory(prefix="lx-bench-home-")
    env = dict(os.environ, TZ="Europe/Paris", LANG="C.UTF-8", HOME=home.name, LX_PROGRESS_DELAY_MS="100000",
               XDG_CONFIG_HOME=home.name + "/config", XDG_DATA_HOME=home.name + "/data",
               XDG_CACHE_HOME=home.name + "/cache", XDG_STATE_HOME=home.name + "/state")
    env.pop("LC_ALL", None)
    load_before = load()
    rows = []
    for size in sizes:
        folder = subprocess.run([str(build / "bench" / "lx-bench-photos"), str(size)], check=True,
                                capture_output=True, text=True).stdout.strip()
        names = sorted(n for n in os.listdir(folder) if n.endswith(".jpg"))
        print(f"bench: {size} photos in {folder}", flush=True)
        row = {"size": size}
        row["cli"] = median_run([str(build / "cli" / "lorvexandrin-cli"), "list", "--mask", MASK, folder], runs,
                                env=env)
        # xargs hands exiv2 the names in as few runs as the argument limit allows (one up to ~100,000).
        names_file = Path(home.name) / f"names-{size}.txt"
        names_file.write_text("\n".join(names) + "\n")
        row["exiv2"] = median_run(["xargs", "-a", str(names_file), "exiv2", "-q", "-g", "Exif.Photo.DateTimeOriginal",
                                   "-Pv"], runs, cwd=folder, env=env)
        # exiftool takes minutes on the large folders: one run there keeps the script quick.
        row["exiftool"] = median_run(["exiftool", "-q", "-s3", "-DateTimeOriginal", "-ext", "jpg", "."],
                                     runs if size <= 5000 else 1, cwd=folder, env=env)
        rows.append(row)
        results.write_text(json.dumps({"rows": rows, "runs": runs, "load_before": load_before, "load_after": load()}))
        print(f"bench: {size}: " + ", ".join(f"{k} {cell(row[k])}" for k in ("cli", "exiv2", "exiftool")),
              flush=True)
    reads = view_reads(build, [s for s in sizes if s <= 20000], runs, env)
    for row in rows:
        if ("BM_ViewRead", row["size"]) in reads:
            row["view"] = (reads[("BM_ViewRead", row["size"])], 0)
            row["inproc"] = reads[("BM_CliRead", row["size"])]
    load_after = load()
    results.write_text(json.dumps({"rows": rows, "runs": runs, "load_before": load_before, "load_after": load_after}))
    write_report(rows, runs, load_before, load_after)


def write_report(rows, runs, load_before, load_after):
    bench_dir = ROOT / "bench"
    chart(rows, bench_dir / "files_per_second.png")
    cpu = platform.processor() or platform.machine()
    summary = table(rows)
    # What one more listed photo costs the command line, from the smallest folder to the largest.
    per_row = ""
    if len(rows) > 1:
        small, large = rows[0], rows[-1]
        kb = (large["cli"][1] - small["cli"][1]) * 1024 / (large["size"] - small["size"])
        per_row = (f"Each listed photo costs the command line about {kb:.1f} KB of resident memory "
                   f"(from {small['size']:,} to {large['size']:,} photos).\n")
    report = f"""# Benchmark report

Made by `scripts/bench` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, on a shared machine of
{os.cpu_count()} cores ({cpu}) that other builds were using at the same time: load average
{' '.join(load_before)} before and {' '.join(load_after)} after (1, 5 and 15 minutes). Figures are
medians of {runs} runs (exiftool: one run above 5,000 photos); on a loaded machine they move by tens of percent from one run to the next, so
compare the columns of one row (measured in the same run) rather than rows of different reports.

The photos are small JPEGs (160 × 120, Exif date taken, make and model), made once into
`build-bench/bench/photo-cache/`. Each reader gets the date taken of every photo:

- `lorvexandrin-cli list --mask '{MASK}' FOLDER` (the whole listing: read, names, duplicates, output);
- `exiv2 -q -g Exif.Photo.DateTimeOriginal -Pv` on every photo (through `xargs`, for the argument limit);
- `exiftool -q -s3 -DateTimeOriginal -ext jpg .`;
- the desktop program's rename view reading the folder offscreen with thumbnails off
  (`bench/bench_folder_read`), beside the same read without a window in the same process.

Seconds are wall time; MB is the peak resident memory of the process.

{summary}

{per_row}
![Photos per second against folder size](files_per_second.png)
"""
    (bench_dir / "report.md").write_text(report)

    readme = ROOT / "README.md"
    text = readme.read_text()
    if README_START in text and README_END in text:
        head, rest = text.split(README_START, 1)
        _, tail = rest.split(README_END, 1)
        block = (f"{README_START}\nMeasured by `scripts/bench` on a shared, loaded 2-core machine (load "
                 f"{load_before[0]}), medians of {runs} runs; details in [bench/report.md](bench/report.md).\n\n"
                 f"{summary}\n\n![Photos per second against folder size](bench/files_per_second.png)\n{README_END}")
        readme.write_text(head + block + tail)
    print(summary)


if __name__ == "__main__":
    main()
