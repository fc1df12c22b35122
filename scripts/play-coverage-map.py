#!/usr/bin/env python3
"""The map of play: which functions of the game's libraries only a test reaches.

usage: scripts/play-coverage-map.py [--build DIR] [--out DIR] [--jobs N] [--names FILE] [--skip-build]
                                    [--skip-runs] [--only play|tests] [--scenes N]

Builds the game with line coverage (gcc --coverage, DIR defaults to build-cov),
then runs it twice over, each run writing its counters to a folder of its own:
  play   as its users run it: the play scripts (the Play* tests drive the real
         loop through the window), every capture scene and staged check, a
         dedicated host with a joined game and a windowed host with one, the
         soak, the offline tools and the four small games;
  tests  the unit tests (all but the play scripts) and every self-check.
It then reads both with gcov and writes, under OUT (default build-cov/map):
  functions.tsv  every function of src/ (the self-checks left out): library,
                 file:line, play and test counts, whether --names lists it, name;
  map.txt        per library the share of functions that only a test reaches,
                 then those functions library by library. With --names FILE
                 (lines "Class::name" or "name") the shares are also given for
                 the listed functions, and the list holds only those.
Needs what scripts/setup.sh installs (gcc's gcov, python3, Xvfb).
"""
import argparse, concurrent.futures, json, os, re, shutil, signal, socket, subprocess, sys, tempfile, time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DISPLAYS = iter(range(1000 + os.getpid() % 200 * 40, 100000))
PLAY_FILTER = 'Play*:TwoGameProcesses.*:InviteJoinProcesses.*-PlayWiring.*'
# Without early inlining every function keeps counters of its own: a small
# function inlined before the counters go in is missing from the map, and the
# caller it was folded into can even read as never run.
FLAGS = '--coverage -fno-early-inlining'
COVERAGE = ['-DCMAKE_BUILD_TYPE=RelWithDebInfo', '-DTEVAK2_DEBUG_INFO=none', '-DTEVAK2_BUILD_BENCH=OFF',
            f'-DCMAKE_C_FLAGS={FLAGS}', f'-DCMAKE_CXX_FLAGS={FLAGS}', '-DCMAKE_EXE_LINKER_FLAGS=--coverage']


def xvfb():
    """A virtual display of its own for one run: parallel runs with -a race for one number."""
    for n in DISPLAYS:
        if not os.path.exists(f'/tmp/.X{n}-lock') and not os.path.exists(f'/tmp/.X11-unix/X{n}'):
            return ['xvfb-run', '-n', str(n), '-s', '-screen 0 1280x1024x24 -noreset']
    raise RuntimeError('no free display number')


def log(text):
    print(f'[map] {text}', flush=True)


def stop(p, grace):
    """An orderly end writes the coverage counters; a kill would lose them."""
    os.killpg(p.pid, signal.SIGTERM)
    try:
        p.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()


def run(cmd, env, cwd=None, timeout=900, out=None):
    """Runs one command; returns its exit status (None when it ran out of time)."""
    with open(out or os.devnull, 'w') as sink:
        try:
            p = subprocess.Popen(cmd, env=env, cwd=cwd, stdout=sink, stderr=subprocess.STDOUT, start_new_session=True)
        except OSError as e:
            log(f'cannot start {cmd[0]}: {e}')
            return -1
        try:
            return p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop(p, 30)
            return None


class Profile:
    """One set of counters: an environment whose children write under prefix."""

    def __init__(self, name, out, build, fresh):
        self.name, self.build = name, build
        self.prefix = os.path.join(out, 'counters', name)
        self.logs = os.path.join(out, 'logs', name)
        self.scratch = os.path.join(out, 'scratch', name)
        for d in (self.prefix, self.logs, self.scratch):
            if fresh:
                shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d, exist_ok=True)
        self.count = 0

    def env(self, **extra):
        self.count += 1
        home = os.path.join(self.scratch, f'home{self.count}')
        os.makedirs(home, exist_ok=True)
        e = dict(os.environ)
        e.update(GCOV_PREFIX=self.prefix, GCOV_PREFIX_STRIP='0', HOME=home, SDL_AUDIODRIVER='dummy',
                 TMPDIR=self.scratch)
        e.pop('TEVAK2_STATUS_FILE', None)
        e.update(extra)
        return e

    def logfile(self, tag):
        return os.path.join(self.logs, re.sub(r'[^A-Za-z0-9_.-]', '_', tag) + '.log')


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def gtest_shards(p, gtest_filter, jobs, extra_env=None):
    binary = os.path.join(p.build, 'tests', 'tevak2_tests')
    jobs_list = []
    for i in range(jobs):
        env = p.env(GTEST_TOTAL_SHARDS=str(jobs), GTEST_SHARD_INDEX=str(i), **(extra_env or {}))
        cmd = xvfb() + [binary, f'--gtest_filter={gtest_filter}']
        jobs_list.append((f'gtest-{i}', cmd, env, 5400))
    return jobs_list


def capture_scenes(limit):
    text = open(os.path.join(TOP, 'cmake', 'CaptureScenes.cmake')).read()
    block = re.search(r'set\(TEVAK2_SCENES\n(.*?)\n\)', text, re.S).group(1)
    scenes = [s.split() for s in re.findall(r'"([^"]+)"', block)]
    # The staged checks and scripted menus ctest runs beside them.
    nav = re.search(r'foreach\(check ([a-z ]+)\)\n  add_test\(NAME menu_navigation',
                    open(os.path.join(TOP, 'CMakeLists.txt')).read())
    for check in (nav.group(1).split() if nav else []):
        scenes.append([f'menu_{check}', '--menu', f'{check}-test', '--frames', '16'])
    scenes += [['progression_playtest_check', '--struct', 'progression_playtest', '--frames', '1'],
               ['shotgun_aim_check', '--shotgun-aim-check', '--frames', '1'],
               ['portal_travel_check', '--portal-travel-check', '--frames', '1']]
    return scenes[:limit] if limit else scenes


def play_jobs(p, jobs, scenes):
    game = os.path.join(p.build, 'tevak2')
    out = []
    out += gtest_shards(p, PLAY_FILTER, jobs, {'TEVAK2_PROCESS_PLAY': '1'})
    for scene in capture_scenes(scenes):
        name, args = scene[0], scene[1:]
        shot = os.path.join(p.scratch, name + '.png')
        out.append((f'scene-{name}', xvfb() + [game] + args + ['--screenshot', shot, '--rd', '2'], p.env(), 300))
    out.append(('watertest', xvfb() + [game, '--watertest'], p.env(), 300))
    out.append(('soak', [game, '--soak', '30', '--soak-clients', '3'], p.env(), 300))
    out.append(('bench', xvfb() + [game, '--bench', '120', '--rd', '3'], p.env(), 300))
    tools = [['--world-map', 'map.png', '--radius', '256', '--pixels', '128'],
             ['--rivergraph-map', 'rivers.png', '--radius', '512', '--pixels', '128'],
             ['--render-score', 'score.wav', '--seconds', '8'],
             ['--probe-columns', '0', '0', '64', '64', '8'],
             ['--export-block-textures', 'blocks'], ['--export-item-textures', 'items'],
             ['--sfxexport', 'sfx']]
    for t in tools:
        out.append((f'tool{t[0]}', [game] + t, p.env(), 600))
    small = [['tevak8', '--autoplay', '--window-frames', '900'], ['tevak8', '--screenshot', 'race.png', '--scene', 'race'],
             ['tevak7', '--autoplay', '--instant', '--max-frames', '900'],
             ['tevak6', '--screen', 'gameplay', '--autoplay', '--max-frames', '900'],
             ['tevak5', '--screen', 'game', '--max-frames', '600']]
    for g in small:
        exe = os.path.join(p.build, 'extras', g[0], g[0])
        out.append((f'small-{g[0]}-{len(out)}', xvfb() + [exe] + g[1:], p.env(), 300))
    return out


def joined_sessions(p):
    """A dedicated host with a joined game, then a windowed host with one."""
    game = os.path.join(p.build, 'tevak2')
    for tag, host_args, host_cmd in (('dedicated', ['--dedicated'], []), ('windowed', [], xvfb())):
        port = free_port()
        world = os.path.join(p.scratch, f'{tag}-world')
        host = subprocess.Popen(host_cmd + [game, '--host', str(port), '--server-world', world, '--server-seed', '2468']
                                + host_args + ([] if host_args else ['--rd', '3']),
                                env=p.env(), stdout=open(p.logfile(f'host-{tag}'), 'w'), stderr=subprocess.STDOUT,
                                start_new_session=True)
        time.sleep(8)
        status = run(xvfb() + [game, '--join', '127.0.0.1', str(port), '--rd', '3', '--frames', '1500'], p.env(),
                     timeout=400, out=p.logfile(f'guest-{tag}'))
        log(f'joined session ({tag} host): guest ended with {status}')
        stop(host, 60)
    script = os.path.join(TOP, 'scripts', 'dedicated-host-restart.sh')
    probe = os.path.join(p.build, 'tests', 'net_edit_probe')
    run(['sh', script, game, probe], p.env(), timeout=300, out=p.logfile('dedicated-host-restart'))


def test_jobs(p, jobs):
    game = os.path.join(p.build, 'tevak2')
    out = gtest_shards(p, '-' + PLAY_FILTER.split('-')[0], jobs)
    out.append(('selftest', xvfb() + [game, '--selftest'], p.env(), 5400))
    return out


def run_all(p, job_list, jobs):
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run, cmd, env, p.scratch, limit, p.logfile(tag)): tag for tag, cmd, env, limit in job_list}
        for n, f in enumerate(concurrent.futures.as_completed(futures), 1):
            status = f.result()
            if status != 0:
                log(f'{p.name}: {futures[f]} ended with {status}')
            if n % 20 == 0 or n == len(futures):
                log(f'{p.name}: {n} of {len(futures)} runs done ({time.time() - started:.0f} s)')


# Reading the counters

def gcov_functions(p, out, jobs):
    """(file, line, name) -> count over every object of the build."""
    objects = {}
    for d, _, files in os.walk(p.build):
        if (d + os.sep).startswith(out + os.sep):
            continue
        for f in files:
            if f.endswith('.gcno'):
                objects.setdefault(d, []).append(f)
    batches = []
    for d, files in objects.items():
        mirror = os.path.join(p.prefix, d.lstrip('/'))
        os.makedirs(mirror, exist_ok=True)
        for f in files:
            link = os.path.join(mirror, f)
            if not os.path.exists(link):
                os.symlink(os.path.join(d, f), link)
        batches.append((mirror, [os.path.join(mirror, f) for f in files]))

    def read(batch):
        mirror, files = batch
        r = subprocess.run(['gcov', '--json-format', '--stdout', '-o', mirror] + files, cwd=p.scratch,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        found = {}
        for line in r.stdout.splitlines():
            if not line.startswith('{'):
                continue
            for f in json.loads(line).get('files', []):
                path = os.path.normpath(os.path.join(p.build, f['file']))
                for fn in f.get('functions', []):
                    key = (path, fn['start_line'], fn.get('demangled_name', fn['name']))
                    found[key] = found.get(key, 0) + fn['execution_count']
        return found

    merged = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for found in pool.map(read, batches):
            for key, n in found.items():
                merged[key] = merged.get(key, 0) + n
    return merged


def split_name(demangled):
    """(qualifier, name) of a demangled function name, or None for lambdas and start-up code."""
    if '{lambda' in demangled or 'static_initialization' in demangled or '_GLOBAL__' in demangled:
        return None
    s = demangled
    for tail in (' const', ' &&', ' &', ' volatile'):
        while s.endswith(tail):
            s = s[:-len(tail)]
    depth, cut = 0, -1
    for i in range(len(s) - 1, -1, -1):
        c = s[i]
        if c in ')>':
            depth += 1
        elif c in '(<':
            depth -= 1
            if depth == 0 and c == '(':
                cut = i
                break
    head = s[:cut] if cut > 0 else s
    parts, depth, cur = [], 0, ''
    i = 0
    while i < len(head):
        c = head[i]
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        elif depth == 0 and head.startswith('::', i):
            parts.append(cur)
            cur = ''
            i += 2
            continue
        elif depth == 0 and c == ' ':
            cur = ''  # a return type before the name
            i += 1
            continue
        if depth == 0 and c not in '<>':
            cur += c
        i += 1
    parts.append(cur)
    parts = [x for x in parts if x]
    if not parts:
        return None
    name = parts[-1]
    if not re.fullmatch(r'~?[A-Za-z_]\w*', name) or name.startswith('operator'):
        return None
    return (parts[-2] if len(parts) > 1 else None), name


def read_names(path):
    """(qualifier, name) pairs and bare names from a file of "Class::name" or "name" lines."""
    pairs, bare = set(), set()
    if not path:
        return pairs, bare
    for line in open(path):
        ids = [x for x in re.split(r'::|\.', line.strip()) if x]
        if len(ids) > 1:
            pairs.add((ids[-2], ids[-1]))
        elif ids:
            bare.add(ids[0])
    return pairs, bare


def library_of(path):
    rel = os.path.relpath(path, TOP)
    if not rel.startswith('src' + os.sep):
        return None, rel
    return rel.split(os.sep)[1], rel


def tally(rs):
    reached = sum(1 for r in rs if r['play'] > 0)
    only = sum(1 for r in rs if r['play'] == 0 and r['tests'] > 0)
    return len(rs), reached, only, len(rs) - reached - only


def share_line(label, counts):
    n, reached, only, neither = counts
    return f"{label:12} {n:7} {reached:7} {only:10} {100.0 * only / max(n, 1):6.1f}% {neither:8}"


def draw_map(out, play, tests, names_file):
    pairs, bare = read_names(names_file)
    rows = {}
    for source, field in ((play, 'play'), (tests, 'tests')):
        for (path, line, demangled), n in source.items():
            lib, rel = library_of(path)
            if lib is None or lib == 'selftest':
                continue
            named = split_name(demangled)
            if named is None:
                continue
            r = rows.setdefault((rel, line), {'lib': lib, 'name': demangled, 'play': 0, 'tests': 0, 'listed': False})
            r['listed'] = r['listed'] or named in pairs or named[1] in bare
            # Instantiations and constructor variants of one definition add up.
            r[field] += n
    with open(os.path.join(out, 'functions.tsv'), 'w') as t:
        t.write('library\tplace\tplay\ttests\tlisted\tfunction\n')
        for (rel, line), r in sorted(rows.items()):
            t.write(f"{r['lib']}\t{rel}:{line}\t{r['play']}\t{r['tests']}\t{int(r['listed'])}\t{r['name']}\n")
    libs = sorted({r['lib'] for r in rows.values()})
    head = f"{'library':12} {'fns':>7} {'play':>7} {'tests only':>10} {'share':>7} {'neither':>8}"
    lines = ['The map of play: functions of the game\'s libraries that no user run reaches and a test does.', '']
    sets = [('all functions', lambda r: True)]
    if names_file:
        sets.insert(0, (f'functions listed in {os.path.basename(names_file)}', lambda r: r['listed']))
    for title, keep in sets:
        lines += [title + ':', head]
        total = [0, 0, 0, 0]
        for lib in libs:
            counts = tally([r for r in rows.values() if r['lib'] == lib and keep(r)])
            total = [a + b for a, b in zip(total, counts)]
            lines.append(share_line(lib, counts))
        lines += [share_line('all', total), '']
    summary = len(lines)
    keep = sets[0][1]
    lines.append(f'{sets[0][0]} that only a test reaches, by library:')
    for lib in libs:
        only = sorted((k, r) for k, r in rows.items()
                      if r['lib'] == lib and keep(r) and r['play'] == 0 and r['tests'] > 0)
        if only:
            lines.append(f'\n[{lib}] {len(only)}')
            lines += [f"  {rel}:{line}  {r['name']}" for (rel, line), r in only]
    open(os.path.join(out, 'map.txt'), 'w').write('\n'.join(lines) + '\n')
    print('\n'.join(lines[:summary]))
    log(f"map written to {os.path.join(out, 'map.txt')}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--build', default='build-cov')
    ap.add_argument('--out', default=None)
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--skip-build', action='store_true')
    ap.add_argument('--skip-runs', action='store_true', help='read the counters of the last runs again')
    ap.add_argument('--only', choices=['play', 'tests'], help='run only one of the two sets')
    ap.add_argument('--scenes', type=int, default=0, help='run only the first N capture scenes')
    ap.add_argument('--names', help='a file of function names to count apart')
    a = ap.parse_args()
    build = os.path.abspath(os.path.join(TOP, a.build))
    out = os.path.abspath(a.out or os.path.join(build, 'map'))
    if not a.skip_build:
        log(f'building {build} with coverage')
        targets = ['tevak2', 'tevak2_tests', 'net_edit_probe', 'tevak5', 'tevak6', 'tevak7', 'tevak8']
        if subprocess.run([os.path.join(TOP, 'scripts', 'build.sh'), a.build] + COVERAGE + ['--'] + targets).returncode:
            sys.exit('play-coverage-map: the build failed')
    profiles = {}
    for name in ('play', 'tests'):
        p = Profile(name, out, build, fresh=not (a.skip_runs or (a.only and a.only != name)))
        profiles[name] = p
        if a.skip_runs or (a.only and a.only != name):
            continue
        log(f'{name}: running')
        if name == 'play':
            joined_sessions(p)
            run_all(p, play_jobs(p, a.jobs, a.scenes), a.jobs)
        else:
            run_all(p, test_jobs(p, a.jobs), a.jobs)
    log('reading the counters')
    counts = {name: gcov_functions(p, out, a.jobs) for name, p in profiles.items()}
    draw_map(out, counts['play'], counts['tests'], a.names and os.path.abspath(a.names))


if __name__ == '__main__':
    main()
