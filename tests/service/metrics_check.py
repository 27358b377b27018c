#!/usr/bin/env python3
"""The metrics page of a real marbleton-server, read by Prometheus' own text parser, against a
scripted run of real bots on 127.0.0.1: a host waiting in its friend room, a whole match once a
joiner comes, then a join by a code that names no room. Every figure is checked at each step.

Run by ctest: metrics_check.py --server PATH --bot PATH. The waits only guard against a hang;
nothing here measures time."""

import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

from prometheus_client.parser import text_string_to_metric_families

GUARD_SECONDS = 60


def wait_for(what, check):
    deadline = time.monotonic() + GUARD_SECONDS
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.02)
    sys.exit(f"gave up waiting for {what}")


def scrape(address):
    with urllib.request.urlopen(f"http://{address}/metrics", timeout=GUARD_SECONDS) as reply:
        kind = reply.headers["Content-Type"]
        if not kind.startswith("text/plain; version=0.0.4"):
            sys.exit(f"the page is served as {kind}, not the Prometheus text format")
        text = reply.read().decode("utf-8")
    figures = {}
    for family in text_string_to_metric_families(text):
        if not family.documentation:
            sys.exit(f"{family.name} has no help text")
        for sample in family.samples:
            labels = ",".join(f"{k}={v}" for k, v in sorted(sample.labels.items()))
            figures[f"{sample.name}{{{labels}}}" if labels else sample.name] = sample.value
    return figures


def expect(figures, wanted, step):
    """Every figure named in wanted has that value; every other refusal and close is zero."""
    wrong = []
    for name, value in wanted.items():
        if callable(value):
            if not value(figures.get(name)):
                wrong.append(f"{name} = {figures.get(name)} is not what the run makes")
        elif figures.get(name) != value:
            wrong.append(f"{name} = {figures.get(name)}, wanted {value}")
    for name, value in figures.items():
        counted = name.startswith(("marbleton_refusals_total{", "marbleton_closed_total{"))
        if counted and name not in wanted and value != 0:
            wrong.append(f"{name} = {value}, wanted 0")
    if wrong:
        sys.exit(f"after {step}:\n  " + "\n  ".join(wrong))


def bot(args, server_port, *extra):
    return subprocess.Popen([args.bot, "--server", f"127.0.0.1:{server_port}", *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True)
    parser.add_argument("--bot", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="marbleton-metrics-") as folder:
        port_file = os.path.join(folder, "port")
        log_path = os.path.join(folder, "server.log")
        with open(log_path, "w") as log:
            server = subprocess.Popen([args.server, "--port", "0", "--port-file", port_file, "--threads", "1",
                                       "--log-format", "json", "--metrics-address", "127.0.0.1:0"],
                                      stderr=log)

        def metrics_address():
            with open(log_path) as log:
                for line in log:
                    entry = json.loads(line)
                    if entry["event"] == "metrics_listening":
                        return entry["address"]
            return None

        try:
            address = wait_for("the metrics endpoint", metrics_address)
            port = wait_for("the port file", lambda: os.path.exists(port_file) and open(port_file).read().strip())
            expect(scrape(address), {"marbleton_connections": 0, "marbleton_players": 0, "marbleton_rooms": 0,
                                     "marbleton_players_welcomed_total": 0, "marbleton_rooms_created_total": 0,
                                     "marbleton_calls_relayed_total": 0, "marbleton_directory_enabled": 0,
                                     "marbleton_directory_up": 0}, "the start")

            host = bot(args, port, "--host", "--matches", "1", "--seed", "11")
            code = json.loads(wait_for("the host's code", lambda: host.stdout.readline()))["code"]
            waiting = {"marbleton_connections": 1, "marbleton_players": 1, "marbleton_rooms": 1,
                       "marbleton_players_welcomed_total": 1, "marbleton_rooms_created_total": 1,
                       "marbleton_calls_relayed_total": 0}
            expect(scrape(address), waiting, "the host's room is made")

            joiner = bot(args, port, "--join", code, "--matches", "1", "--seed", "12")
            joined_out, joined_err = joiner.communicate(timeout=GUARD_SECONDS)
            host_out, host_err = host.communicate(timeout=GUARD_SECONDS)
            if joiner.returncode != 0 or host.returncode != 0:
                sys.exit(f"the bots ended with {host.returncode} and {joiner.returncode}: {host_err} {joined_err}")
            pushes = sum(line.count('"event":"push"') for line in (host_out + joined_out).splitlines())
            # Both have said goodbye; the server hears it as soon as the network carries it.
            wait_for("the players to leave", lambda: scrape(address)["marbleton_players"] == 0)
            played = {"marbleton_connections": 0, "marbleton_players": 0, "marbleton_rooms": 0,
                      "marbleton_players_welcomed_total": 2, "marbleton_rooms_created_total": 1,
                      # Every push goes to the other device, and selections and the match's
                      # draws go with it.
                      "marbleton_calls_relayed_total": lambda calls: calls is not None and calls > pushes > 0}
            expect(scrape(address), played, "a whole match")

            lost = bot(args, port, "--join", "999999")
            lost.communicate(timeout=GUARD_SECONDS)
            if lost.returncode != 3:
                sys.exit(f"a join by a code that names no room ended with {lost.returncode}, not 3")
            wait_for("the lost joiner to leave", lambda: scrape(address)["marbleton_players"] == 0)
            played.update({"marbleton_players_welcomed_total": 3, "marbleton_refusals_total{reason=room_not_found}": 1})
            expect(scrape(address), played, "a join by a code that names no room")
        finally:
            server.send_signal(signal.SIGTERM)
            status = server.wait(timeout=GUARD_SECONDS)
        if status != 0:
            sys.exit(f"the server ended with {status}")
        with open(log_path) as log:
            for line in log:
                json.loads(line)  # every line an object, to the last
    print("the metrics page parses and its figures match the run")


if __name__ == "__main__":
    main()
