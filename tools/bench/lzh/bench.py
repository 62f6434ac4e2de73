#!/usr/bin/env python3
"""LZH benchmark: our codec against lhasa (decoding) and jlha (encoding).

Builds tools/bench/lzh natively (Release, linked statically as the shipped
DLL is), makes a ~20 MB mixed corpus (text, a copy of system executables,
already-compressed data), then, with every measured process on one CPU
(KOBACHI_BENCH_CPU, the last one by default), reports
  - ratio and speed of our -lh5-/-lh7- encoder against jlha on the corpus,
  - decode throughput of lzh_cli and lhasa on the same -lh5- and -lh7-
    archives, of the whole corpus and of each of its files, made by our
    encoder and by jlha; the two decoders take turns, median of the runs,
  - peak memory (max RSS) of extraction for a small and the large archives,
    and what extraction adds to each program's own start (max RSS on an
    archive of one empty entry),
  - the headline figures once more as tab-separated lines
        FIGURE <tab> name <tab> ours <tab> baseline <tab> ratio <tab> goal
    (goal "-" for figures without one), for a table of every benchmark.
Usage: tools/bench/lzh/bench.py [--runs N] [WORKDIR]
(needs lhasa, jlha-utils, cmake, g++; tools/bench/run-lzh installs them)
"""
import argparse
import gzip
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MB = 1024 * 1024
DECODE_GOAL = 5.0  # times lhasa's speed, at least
MEMORY_GOAL = 1.5  # times lhasa's peak memory, at most


def run(cmd, cwd=None):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def wall_time(cmd):
    """Seconds one run of `cmd` takes, output discarded."""
    quiet = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0) for fd in (1, 2)]
    start = time.perf_counter()
    pid = os.posix_spawnp(cmd[0], cmd, os.environ, file_actions=quiet)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(cmd)}")
    return elapsed


def peak_rss_kib(cmd):
    """Max RSS of one run of `cmd`. Measured by /usr/bin/time: a child of this
    process would count the memory it shared with Python before its exec."""
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, check=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(out.stderr.strip().splitlines()[-1])


def gather(paths, limit):
    data = bytearray()
    for p in paths:
        try:
            with open(p, "rb") as f:
                data += f.read()
        except OSError:
            continue
        if len(data) >= limit:
            break
    return bytes(data[:limit])


def make_corpus(corpus):
    os.makedirs(corpus, exist_ok=True)
    text_sources = []
    for root in ("/usr/share/common-licenses", "/usr/share/doc", "/usr/include"):
        for d, _, files in os.walk(root):
            text_sources += [os.path.join(d, f) for f in sorted(files)
                             if not f.endswith((".gz", ".png", ".jpg"))]
    text = gather(sorted(text_sources), 9 * MB)
    exe_sources = ["/usr/bin/cmake", "/usr/bin/ninja", "/usr/bin/bash", "/usr/bin/perl",
                   "/usr/bin/python3"] + sorted(os.path.join("/usr/bin", f) for f in os.listdir("/usr/bin"))
    exe = gather(exe_sources, 7 * MB)
    rnd = random.Random(7)
    compressed = gzip.compress(bytes(rnd.getrandbits(8) if rnd.random() < 0.3 else 65 + rnd.randrange(20)
                                     for _ in range(6 * MB)), 9)[:4 * MB]
    for name, data in (("text.txt", text), ("program.exe", exe), ("packed.gz", compressed)):
        with open(os.path.join(corpus, name), "wb") as f:
            f.write(data)
    return ["text.txt", "program.exe", "packed.gz"]


def timed_once(cmd, cwd):
    start = time.perf_counter()
    run(cmd, cwd)
    return time.perf_counter() - start


def pack(cli, work, corpus, name, method, files, report):
    """Archives of `files` by us and by jlha; prints the encoding lines when `report`."""
    jopt = {"lh5": "a2o5", "lh7": "a2o7"}[method]
    ours = os.path.join(work, f"{name}ours-{method}.lzh")
    theirs = os.path.join(work, f"{name}jlha-{method}.lzh")
    for path in (ours, theirs):
        if os.path.exists(path):
            os.remove(path)
    t_ours = timed_once([cli, "c", method, ours] + files, corpus)
    t_jlha = timed_once(["jlha", jopt, theirs] + files, corpus)
    if report:
        total = sum(os.path.getsize(os.path.join(corpus, f)) for f in files)
        s_ours, s_jlha = os.path.getsize(ours), os.path.getsize(theirs)
        for tool, size, t in (("ours", s_ours, t_ours), ("jlha", s_jlha, t_jlha)):
            print(f"-{method}- {tool:8}{size:>14}{size / total:>8.3f}{total / MB / t:>9.1f}")
        print(f"         ours/jlha size: {s_ours / s_jlha:.4f}")
    return ours, theirs


def first_method(path):
    """The method of an archive's first entry ("-lh0-" where the encoder stored it)."""
    with open(path, "rb") as f:
        return f.read(7)[2:7].decode("ascii", "replace")


def take_turns(commands, runs, measure):
    """Runs every command once per round, in turns; the median of each."""
    for cmd in commands.values():  # warm-up: archives into the page cache
        measure(cmd)
    samples = {key: [] for key in commands}
    keys = list(commands)
    for r in range(runs):
        for key in (keys if r % 2 == 0 else reversed(keys)):
            samples[key].append(measure(commands[key]))
    return {key: statistics.median(s) for key, s in samples.items()}


def figure(name, ours, baseline, goal):
    ratio = ours / baseline
    print(f"FIGURE\t{name}\t{ours:.1f}\t{baseline:.1f}\t{ratio:.2f}\t{goal}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9, help="runs per figure (default 9)")
    parser.add_argument("workdir", nargs="?", default="/tmp/lzh-bench")
    args = parser.parse_args()
    work = os.path.abspath(args.workdir)
    build = os.path.join(work, "build")
    corpus = os.path.join(work, "corpus")
    for tool in ("lhasa", "jlha", "cmake"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (see tools/packages.d/lzh.txt)")
    os.makedirs(work, exist_ok=True)
    run(["cmake", "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release"])
    run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2)])
    cli = os.path.join(build, "lzh_cli")
    files = make_corpus(corpus)
    sizes = {f: os.path.getsize(os.path.join(corpus, f)) for f in files}
    total = sum(sizes.values())
    cpu = int(os.environ.get("KOBACHI_BENCH_CPU", (os.cpu_count() or 1) - 1))
    # From here on this process and all it starts share one CPU.
    os.sched_setaffinity(0, {cpu})
    print(f"corpus: {total / MB:.1f} MiB ({', '.join(files)})")
    print(f"on CPU {cpu}, {args.runs} runs per figure, ours and lhasa in turns")

    print("\nencoding (whole corpus, one archive)")
    print(f"{'method':8}{'tool':8}{'packed bytes':>14}{'ratio':>8}{'MiB/s':>9}")
    decoded = {}  # archive path -> bytes it decodes to
    corpus_archives = {}
    for method in ("lh5", "lh7"):
        corpus_archives[method] = pack(cli, work, corpus, "", method, files, True)
        decoded.update({path: total for path in corpus_archives[method]})
    for f in files:
        for method in ("lh5", "lh7"):
            stem = os.path.splitext(f)[0]
            decoded.update({path: sizes[f] for path in
                            pack(cli, work, corpus, f"{stem}-", method, [f], False)})

    small = os.path.join(work, "small-lh7.lzh")
    tiny = os.path.join(work, "empty-entry.lzh")
    with open(os.path.join(work, "small.txt"), "wb") as f:
        f.write(open(os.path.join(corpus, "text.txt"), "rb").read()[: MB // 4])
    open(os.path.join(work, "empty.txt"), "wb").close()
    for path in (small, tiny):
        if os.path.exists(path):
            os.remove(path)
    run([cli, "c", "lh7", small, "small.txt"], cwd=work)
    run([cli, "c", "lh0", tiny, "empty.txt"], cwd=work)

    def both(paths):
        commands = {}
        for path in paths:
            commands[(path, "ours")] = [cli, "t", path]
            commands[(path, "lhasa")] = ["lhasa", "tq", path]
        return commands

    memory_archives = [small, corpus_archives["lh5"][0], corpus_archives["lh7"][0]]
    seconds = take_turns(both(decoded), args.runs, wall_time)
    kib = take_turns(both(memory_archives + [tiny]), args.runs, peak_rss_kib)

    print(f"\ndecoding (test mode: decode, check CRC, discard), median of {args.runs}")
    print(f"{'archive':24}{'entry':>6}{'MiB':>6}{'ours MiB/s':>12}{'lhasa MiB/s':>13}{'speed-up':>10}")
    for path, size in decoded.items():
        ours, lhasa = seconds[(path, "ours")], seconds[(path, "lhasa")]
        print(f"{os.path.basename(path):24}{first_method(path):>6}{size / MB:>6.1f}"
              f"{size / MB / ours:>12.1f}{size / MB / lhasa:>13.1f}{lhasa / ours:>9.2f}x")

    print(f"\npeak memory of extraction (max RSS, median of {args.runs}; "
          "added: over each one's run on an archive of one empty entry)")
    print(f"{'archive':24}{'archive MiB':>12}{'ours MiB':>10}{'lhasa MiB':>11}{'ratio':>7}"
          f"{'ours added':>12}{'lhasa added':>13}")
    base_ours, base_lhasa = kib[(tiny, "ours")], kib[(tiny, "lhasa")]
    for path in memory_archives:
        ours, lhasa = kib[(path, "ours")], kib[(path, "lhasa")]
        print(f"{os.path.basename(path):24}{os.path.getsize(path) / MB:>12.2f}{ours / 1024:>10.2f}"
              f"{lhasa / 1024:>11.2f}{ours / lhasa:>7.2f}{(ours - base_ours) / 1024:>12.2f}"
              f"{(lhasa - base_lhasa) / 1024:>13.2f}")

    print("\nfigures (name, ours, baseline, ratio, goal)")
    for method in ("lh5", "lh7"):
        for path in corpus_archives[method]:
            ours, lhasa = seconds[(path, "ours")], seconds[(path, "lhasa")]
            figure(f"LZH decoding MiB/s, corpus {os.path.basename(path)}, ours vs lhasa",
                   total / MB / ours, total / MB / lhasa, f">= {DECODE_GOAL:g}")
    for path in decoded:
        if path not in corpus_archives["lh5"] + corpus_archives["lh7"]:
            ours, lhasa = seconds[(path, "ours")], seconds[(path, "lhasa")]
            figure(f"LZH decoding MiB/s, {os.path.basename(path)}, ours vs lhasa",
                   decoded[path] / MB / ours, decoded[path] / MB / lhasa, "-")
    for path in memory_archives:
        figure(f"LZH extraction peak memory KiB, {os.path.basename(path)}, ours vs lhasa",
               kib[(path, "ours")], kib[(path, "lhasa")], f"<= {MEMORY_GOAL:g}")


if __name__ == "__main__":
    main()
