#!/usr/bin/env python3
"""Attacks `pulsereel make` the way a user's machine can: SIGKILLs at random
moments, SIGTERM and SIGINT timed around the moment the finished file is renamed
into place, and output folders that fill up (small tmpfs mounts) or vanish.
After every run it checks what the program said against what it left:

  - a file under a final name (Pulsereel_*.mp4) must decode fully, and be as
    long as the song;
  - exit 0 must print the path of such a file, and exit 1 must leave no file
    under a final name; dying of a caught signal is a wrong status too;
  - a write error must be reported (the process ended) within a second of the
    recorder meeting it, and leave nothing on the disk.

Bounded in count (--kills, --signals, --disks) and in time (--budget seconds;
each run also has its own timeout). Not part of the quick suite: it runs for a
few minutes and the disk campaign mounts tmpfs folders, which needs root (it
is skipped otherwise). Prints one table; the exit status is 1 when any check
failed.

    tests/app/make/export_campaign.py --binary build/release/app/pulsereel
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

SONG_SECONDS = 3.0
RUN_TIMEOUT = 60.0
REPORT_LIMIT = 1.0  # seconds from a write error to the end of the process
FINAL_NAME = re.compile(r"^Pulsereel_\d+\.mp4$")


@dataclass
class Tally:
    name: str
    runs: int = 0
    finals: int = 0          # files under a final name, all checked
    broken: list = field(default_factory=list)
    wrong: list = field(default_factory=list)
    leftovers: int = 0       # temporaries left by a killed process (the next start removes them)
    latencies: list = field(default_factory=list)
    made: int = 0            # runs that ended with a video
    failed: int = 0          # runs that ended with a reported failure


def make_material(folder: Path) -> tuple[Path, Path]:
    song, photo = folder / "short3.m4a", folder / "photo.jpg"
    quiet = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi"]
    subprocess.run(quiet + ["-i", f"sine=frequency=220:duration={SONG_SECONDS}", "-ac", "2", "-c:a", "aac", str(song)],
                   check=True)
    subprocess.run(quiet + ["-i", "testsrc2=size=1200x1600", "-frames:v", "1", str(photo)], check=True)
    return song, photo


def decodes_fully(path: Path) -> str:
    """'' when the file decodes without an error and lasts the song; else why not."""
    decode = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", str(path), "-f", "null", "-"],
                            capture_output=True, text=True)
    if decode.returncode != 0 or decode.stderr.strip():
        return f"{path.name}: does not decode: {decode.stderr.strip()[:120]}"
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", str(path)],
                           capture_output=True, text=True)
    try:
        seconds = float(probe.stdout.strip())
    except ValueError:
        return f"{path.name}: no duration"
    if abs(seconds - SONG_SECONDS) > 0.1:
        return f"{path.name}: lasts {seconds:.2f} s, not {SONG_SECONDS:.2f} s"
    return ""


class Run:
    """One `pulsereel make` into `out`, with its stderr lines stamped as they come."""

    def __init__(self, binary: Path, song: Path, photo: Path, out: Path, verbose: bool = False):
        command = [str(binary), "make", str(photo), "--song", str(song), "--quality", "360", "--out", str(out)]
        command.append("-v" if verbose else "-q")
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                        start_new_session=True)
        self.lines: list[tuple[float, str]] = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.ended = None
        self.stdout = ""

    def _read(self):
        for line in self.process.stderr:
            self.lines.append((time.monotonic(), line.rstrip("\n")))

    def signal(self, number: int):
        try:
            self.process.send_signal(number)
        except ProcessLookupError:
            pass

    def wait(self) -> int:
        try:
            self.stdout, _ = self.process.communicate(timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.stdout, _ = self.process.communicate()
        self.ended = time.monotonic()
        self.reader.join()
        return self.process.returncode

    def stderr(self) -> str:
        return "\n".join(line for _, line in self.lines if not line.startswith("["))


def finals_in(out: Path) -> list[Path]:
    return sorted(p for p in out.iterdir() if FINAL_NAME.match(p.name))


def judge(tally: Tally, run: Run, status: int, out: Path, killed: bool):
    """Checks what is on disk against what the run said."""
    finals = finals_in(out)
    tally.finals += len(finals)
    for final in finals:
        if why := decodes_fully(final):
            tally.broken.append(why)
    tally.leftovers += sum(1 for p in out.iterdir() if p.name.startswith("."))
    if killed and status == -signal.SIGKILL:
        return
    printed = run.stdout.strip()
    if status == 0:
        tally.made += 1
        if len(finals) != 1 or printed != str(finals[0]):
            tally.wrong.append(f"exit 0 printed {printed!r} with {[f.name for f in finals]} on disk")
    elif status == 1:
        tally.failed += 1
        if finals:
            tally.wrong.append(f"exit 1 ({run.stderr()[:80]!r}) left {[f.name for f in finals]}")
    else:
        tally.wrong.append(f"exit status {status}: {run.stderr()[:80]!r}")


def measure_rename(binary, song, photo, scratch: Path) -> tuple[float, float]:
    """Seconds from the start to the final name appearing, and to the process ending."""
    out = scratch / "baseline"
    out.mkdir()
    run = Run(binary, song, photo, out)
    appeared = None
    while run.process.poll() is None:
        if appeared is None and finals_in(out):
            appeared = time.monotonic() - run.started
        time.sleep(0.002)
    run.wait()
    shutil.rmtree(out)
    if run.process.returncode != 0 or appeared is None:
        sys.exit(f"the baseline export failed: {run.stderr()}")
    return appeared, run.ended - run.started


def kill_campaign(count, binary, song, photo, scratch, deadline, total) -> Tally:
    tally = Tally("SIGKILL at a random moment")
    rng = random.Random(1)
    for i in range(count):
        if time.monotonic() > deadline:
            break
        out = scratch / f"kill-{i}"
        out.mkdir()
        run = Run(binary, song, photo, out)
        time.sleep(rng.uniform(0, total * 1.1))
        run.signal(signal.SIGKILL)
        judge(tally, run, run.wait(), out, killed=True)
        tally.runs += 1
        shutil.rmtree(out)
    return tally


def signal_campaign(count, binary, song, photo, scratch, deadline, rename_at) -> Tally:
    """Half the signals land before the rename (timed from the baseline), half after
    it (timed from the moment the final name is seen), SIGTERM and SIGINT in turn."""
    tally = Tally("SIGTERM/SIGINT near the rename")
    rng = random.Random(2)
    for i in range(count):
        if time.monotonic() > deadline:
            break
        out = scratch / f"signal-{i}"
        out.mkdir()
        number = signal.SIGTERM if i % 2 == 0 else signal.SIGINT
        run = Run(binary, song, photo, out)
        if i < count // 2:
            time.sleep(max(0.0, rename_at + rng.uniform(-0.5, 0.05)))
        else:
            while run.process.poll() is None and not finals_in(out):
                time.sleep(0.001)
            time.sleep(rng.uniform(0, 0.8))
        sent = time.monotonic()
        run.signal(number)
        status = run.wait()
        if status < 0:
            tally.wrong.append(f"died of signal {-status}")
        else:
            judge(tally, run, status, out, killed=False)
            tally.latencies.append(run.ended - sent)
        tally.runs += 1
        shutil.rmtree(out)
    return tally


def mount_small(where: Path, size: int) -> bool:
    where.mkdir()
    return subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0755", "tmpfs", str(where)],
                          capture_output=True).returncode == 0


def write_error_latency(tally: Tally, run: Run):
    errors = [stamp for stamp, line in run.lines if line.startswith("[error] Recorder:")]
    if errors:
        tally.latencies.append(run.ended - errors[0])
        if run.ended - errors[0] > REPORT_LIMIT:
            tally.wrong.append(f"reported {run.ended - errors[0]:.2f} s after the write error")


def disk_campaign(count, binary, song, photo, scratch, deadline, file_size) -> Tally:
    tally = Tally("full disk (tmpfs)")
    rng = random.Random(3)
    for i in range(count):
        if time.monotonic() > deadline:
            break
        disk = scratch / f"disk-{i}"
        # From a disk that fills at once to one just large enough for the whole file.
        size = int(rng.uniform(16 * 1024, file_size * 1.1))
        if not mount_small(disk, size):
            tally.name += " (skipped: cannot mount; run as root)"
            disk.rmdir()
            break
        try:
            run = Run(binary, song, photo, disk, verbose=True)
            status = run.wait()
            judge(tally, run, status, disk, killed=False)
            if status == 1:
                write_error_latency(tally, run)
                if any(disk.iterdir()):
                    tally.wrong.append(f"a failed export left {[p.name for p in disk.iterdir()]}")
        finally:
            subprocess.run(["umount", "-l", str(disk)])
            disk.rmdir()
        tally.runs += 1
    return tally


def vanishing_folder_campaign(count, binary, song, photo, scratch, deadline, rename_at) -> Tally:
    tally = Tally("output folder deleted")
    rng = random.Random(4)
    for i in range(count):
        if time.monotonic() > deadline:
            break
        out = scratch / f"vanish-{i}"
        out.mkdir()
        run = Run(binary, song, photo, out, verbose=True)
        time.sleep(rng.uniform(0.3, max(0.4, rename_at - 0.1)))
        shutil.rmtree(out, ignore_errors=True)
        status = run.wait()
        tally.runs += 1
        if status == 0:
            tally.wrong.append("exit 0 for a folder that was deleted")
        elif status != 1:
            tally.wrong.append(f"exit status {status}")
        else:
            tally.failed += 1
            write_error_latency(tally, run)
        if out.exists():
            shutil.rmtree(out)
    return tally


def print_table(tallies: list[Tally]):
    header = f"{'campaign':44} {'runs':>5} {'made':>5} {'failed':>6} {'finals':>6} {'broken':>6} {'wrong':>5} " \
             f"{'temps':>5} {'worst report':>12}"
    print(header)
    print("-" * len(header))
    for t in tallies:
        worst = f"{max(t.latencies):.2f} s" if t.latencies else "-"
        print(f"{t.name:44} {t.runs:5} {t.made:5} {t.failed:6} {t.finals:6} {len(t.broken):6} {len(t.wrong):5} "
              f"{t.leftovers:5} {worst:>12}")
    for t in tallies:
        for why in t.broken + t.wrong:
            print(f"  {t.name}: {why}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", type=Path, default=Path("build/release/app/pulsereel"))
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--signals", type=int, default=50)
    parser.add_argument("--disks", type=int, default=20)
    parser.add_argument("--vanishing", type=int, default=5, help="runs whose output folder is deleted")
    parser.add_argument("--budget", type=float, default=1200, help="seconds after which no new run starts")
    arguments = parser.parse_args()
    binary = arguments.binary.resolve()
    deadline = time.monotonic() + arguments.budget

    with tempfile.TemporaryDirectory(prefix="pulsereel-campaign-") as folder:
        scratch = Path(folder)
        song, photo = make_material(scratch)
        rename_at, total = measure_rename(binary, song, photo, scratch)
        out = scratch / "size"
        out.mkdir()
        sized = Run(binary, song, photo, out)
        sized.wait()
        file_size = max(f.stat().st_size for f in finals_in(out))
        print(f"baseline: the final name appears {rename_at:.2f} s after the start, the process ends at "
              f"{total:.2f} s; the video is {file_size} bytes")
        tallies = [
            kill_campaign(arguments.kills, binary, song, photo, scratch, deadline, total),
            signal_campaign(arguments.signals, binary, song, photo, scratch, deadline, rename_at),
            disk_campaign(arguments.disks, binary, song, photo, scratch, deadline, file_size),
            vanishing_folder_campaign(arguments.vanishing, binary, song, photo, scratch, deadline, rename_at),
        ]
    print_table(tallies)
    return 1 if any(t.broken or t.wrong for t in tallies) else 0


if __name__ == "__main__":
    sys.exit(main())
