"""A records database read as an outside program reads it, for the tests
that kill runs writing to one: an SQLite file through Python's sqlite3, a
PostgreSQL database (a libpq connection string or URI) through psql."""
import os
import sqlite3
import subprocess


def is_postgresql(target):
    return "=" in target.split()[0] or target.startswith(("postgresql://", "postgres://"))


def rows(target, sql):
    """The rows of a query, each value as text."""
    if is_postgresql(target):
        out = subprocess.run(["psql", "-X", "-A", "-t", "-F", "|", "-d", target, "-c", sql],
                             check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        return [tuple(line.split("|")) for line in out.splitlines() if line]
    with sqlite3.connect(target) as db:
        return [tuple(str(v) for v in row) for row in db.execute(sql)]


def recorded(target):
    """The panel records so far; -1 while the tables are not there yet."""
    try:
        return int(rows(target, "SELECT COUNT(*) FROM panel_records")[0][0])
    except (subprocess.CalledProcessError, sqlite3.Error):
        return -1


def remove_sqlite_file(target):
    """A new SQLite target: the file and its write-ahead log removed first."""
    if is_postgresql(target):
        return
    for leftover in (target, target + "-wal", target + "-shm"):
        if os.path.exists(leftover):
            os.remove(leftover)
