#!/usr/bin/env python3
"""LZH benchmark: our codec against lhasa (decoding) and jlha (encoding).

Builds tools/bench/lzh natively (Release), makes a ~20 MB mixed corpus (text,
a copy of system executables, already-compressed data), then reports
  - decode throughput of lzh_cli and lhasa on the same -lh5- and -lh7- archives,
  - ratio and speed of our -lh5-/-lh7- encoder against jlha on the corpus,
  - peak memory of extraction for a small and a large archive.
Usage: tools/bench/lzh/bench.py [WORKDIR]   (needs lhasa, jlha-utils, cmake, g++)
"""
import gzip
import os
import random
import resource
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORK = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/lzh-bench")
BUILD = os.path.join(WORK, "build")
CORPUS = os.path.join(WORK, "corpus")
MB = 1024 * 1024


def run(cmd, cwd=None, quiet=True):
    out = subprocess.DEVNULL if quiet else None
    subprocess.run(cmd, cwd=cwd, check=True, stdout=out, stderr=out)


def timed(cmd, cwd=None, repeat=3):
    """Best wall time of `repeat` runs."""
    best = None
    for _ in range(repeat):
        start = time.perf_counter()
        run(cmd, cwd)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def peak_rss_kib(cmd):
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


def make_corpus():
    os.makedirs(CORPUS, exist_ok=True)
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
        with open(os.path.join(CORPUS, name), "wb") as f:
            f.write(data)
    return ["text.txt", "program.exe", "packed.gz"]


def main():
    for tool in ("lhasa", "jlha", "cmake"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (see tools/packages.d/lzh.txt)")
    os.makedirs(WORK, exist_ok=True)
    run(["cmake", "-S", HERE, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release"])
    run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 2)])
    cli = os.path.join(BUILD, "lzh_cli")
    files = make_corpus()
    total = sum(os.path.getsize(os.path.join(CORPUS, f)) for f in files)
    print(f"corpus: {total / MB:.1f} MiB ({', '.join(files)})")

    print("\nencoding (whole corpus, one archive)")
    print(f"{'method':8}{'tool':8}{'packed bytes':>14}{'ratio':>8}{'MiB/s':>9}")
    archives = {}
    for method, jopt in (("lh5", "a2o5"), ("lh7", "a2o7")):
        ours = os.path.join(WORK, f"ours-{method}.lzh")
        theirs = os.path.join(WORK, f"jlha-{method}.lzh")
        for path in (ours, theirs):
            if os.path.exists(path):
                os.remove(path)
        t_ours = timed([cli, "c", method, ours] + files, cwd=CORPUS, repeat=1)
        t_jlha = timed(["jlha", jopt, theirs] + files, cwd=CORPUS, repeat=1)
        s_ours, s_jlha = os.path.getsize(ours), os.path.getsize(theirs)
        for tool, size, t in (("ours", s_ours, t_ours), ("jlha", s_jlha, t_jlha)):
            print(f"-{method}- {tool:8}{size:>14}{size / total:>8.3f}{total / MB / t:>9.1f}")
        print(f"         ours/jlha size: {s_ours / s_jlha:.4f}")
        archives[method] = (ours, theirs)

    print("\ndecoding (test mode: decode, check CRC, discard), best of 5")
    print(f"{'archive':16}{'ours MiB/s':>12}{'lhasa MiB/s':>13}{'speed-up':>10}")
    for method, paths in archives.items():
        for path in paths:
            t_ours = timed([cli, "t", path], repeat=5)
            t_lhasa = timed(["lhasa", "tq", path], repeat=5)
            name = os.path.basename(path)
            print(f"{name:16}{total / MB / t_ours:>12.1f}{total / MB / t_lhasa:>13.1f}"
                  f"{t_lhasa / t_ours:>9.2f}x")

    print("\npeak memory of extraction (max RSS)")
    small = os.path.join(WORK, "small-lh7.lzh")
    with open(os.path.join(WORK, "small.txt"), "wb") as f:
        f.write(open(os.path.join(CORPUS, "text.txt"), "rb").read()[: MB // 4])
    if os.path.exists(small):
        os.remove(small)
    run([cli, "c", "lh7", small, "small.txt"], cwd=WORK)
    for path in (small, archives["lh7"][0]):
        size = os.path.getsize(path)
        print(f"{os.path.basename(path):16} archive {size / MB:7.2f} MiB: ours {peak_rss_kib([cli, 't', path]) / 1024:6.1f} MiB,"
              f" lhasa {peak_rss_kib(['lhasa', 'tq', path]) / 1024:6.1f} MiB")


if __name__ == "__main__":
    main()
