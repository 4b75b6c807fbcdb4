#!/usr/bin/env python3
"""P9: clangd's memory and indexing time on a real project, with the arguments
Tessaly gave it before (-j of all the cores, preambles in memory) and those it
gives now.

    bench/clangd_memory.py PROJECT_SOURCE_FOLDER [--settle SECONDS]

The project is configured with CMake into a scratch folder for its
compile_commands.json; clangd indexes it from a scratch copy of that database
(so that its index goes there), with one source open. Printed for each set of
arguments: the peak resident memory (VmHWM), the memory once indexing is over
and the server has been idle for a while (VmRSS), and the indexing time.
"""
import json, os, shutil, subprocess, sys, tempfile, time, threading

def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body

def reader(stream, events):
    while True:
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            byte = stream.read(1)
            if not byte:
                return
            header += byte
        length = int([l for l in header.split(b"\r\n") if l.lower().startswith(b"content-length")][0].split(b":")[1])
        message = json.loads(stream.read(length))
        if message.get("method") == "$/progress":
            value = message["params"].get("value", {})
            if message["params"].get("token") == "backgroundIndexProgress" and value.get("kind") == "end":
                events["indexed"] = time.monotonic()
        elif message.get("method") == "window/workDoneProgress/create":
            events["requests"].append(message["id"])

def status(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) // 1024  # MiB
    return 0

def measure(arguments, database, source, settle):
    process = subprocess.Popen(["clangd"] + arguments + ["--compile-commands-dir=" + database],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    events = {"requests": []}
    threading.Thread(target=reader, args=(process.stdout, events), daemon=True).start()
    started = time.monotonic()
    send = lambda m: (process.stdin.write(frame(m)), process.stdin.flush())
    send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
          "params": {"processId": os.getpid(), "rootUri": None,
                     "capabilities": {"window": {"workDoneProgress": True}}}})
    send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    with open(source) as f:
        send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
              "params": {"textDocument": {"uri": "file://" + source, "languageId": "cpp", "version": 1, "text": f.read()}}})
    answered = set()
    while "indexed" not in events and time.monotonic() - started < 1800:
        for id in events["requests"]:
            if id not in answered:
                send({"jsonrpc": "2.0", "id": id, "result": None})
                answered.add(id)
        time.sleep(0.2)
    indexing = events.get("indexed", time.monotonic()) - started
    time.sleep(settle)
    peak, settled = status(process.pid, "VmHWM"), status(process.pid, "VmRSS")
    process.kill()
    process.wait()
    return peak, settled, indexing

def main():
    project = os.path.abspath(sys.argv[1])
    settle = float(sys.argv[sys.argv.index("--settle") + 1]) if "--settle" in sys.argv else 20
    scratch = tempfile.mkdtemp(prefix="tessaly-p9-")
    try:
        subprocess.run(["cmake", "-S", project, "-B", scratch + "/build", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
                       check=True, stdout=subprocess.DEVNULL)
        entries = json.load(open(scratch + "/build/compile_commands.json"))
        sources = [e["file"] for e in entries if e["file"].startswith(project)]
        print("P9 clangd on %s: %d sources, %d cores" % (project, len(sources), os.cpu_count()))
        cores = os.cpu_count()
        runs = [("before: -j=%d, preambles in memory" % cores, ["--background-index", "-j=%d" % cores]),
                ("now: -j=%d, preambles on disk, malloc trim" % max(1, min(4, cores // 2)),
                 ["--background-index", "-j=%d" % max(1, min(4, cores // 2)), "--pch-storage=disk", "--malloc-trim"])]
        for name, arguments in runs:
            database = scratch + "/db-" + str(len(name))
            os.makedirs(database)
            shutil.copy(scratch + "/build/compile_commands.json", database)
            peak, settled, indexing = measure(arguments + ["--header-insertion=never"], database, sources[0], settle)
            print("  %-45s peak %5d MiB  settled %5d MiB  indexed in %6.1f s" % (name, peak, settled, indexing))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

main()
