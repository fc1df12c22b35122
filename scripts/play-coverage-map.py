#!/usr/bin/env python3
"""The map of play: which functions of the game's libraries only a test reaches.

usage: scripts/play-coverage-map.py [--build DIR] [--out DIR] [--jobs N] [--names FILE] [--skip-build]
                                    [--skip-runs] [--only SET] [--scenes N] [--keep [FILE]] [--compare [FILE]]

Builds the game with line coverage (gcc --coverage, DIR defaults to build-cov),
then runs it in five sets, each writing its counters to a folder of its own:
  scripts  the play scripts: the Play* suites of the test files that drive the
           real loop through a window, one game alone (the other Play* suites,
           the player's records and the input phase's rules, are unit tests);
  guest    a joined guest that plays: a game on a display of its own joins a
           player's hosted game (a second process on another display) on
           loopback and is played through its window with keys, pointer and
           chat lines (xdotool), as a player plays it: it walks, fights, builds,
           opens a chest, goes through a portal to the Inferno, dies and
           respawns, falls through a portal pair it shot, and leaves;
  joined   the other joined runs: the game's own joined checks (the portal and
           the water check) against a hosted game, a dedicated host with a
           joined game, the dedicated host's restart script and the tests that
           join two game processes;
  runs     the other user runs: every capture scene and staged check, the soak,
           the offline tools and the four small games;
  tests    the unit tests (all but the play scripts and the process tests) and
           every self-check.
The first four are the user runs; "joined" in the map counts guest and joined
together. It then reads every set with gcov and writes, under OUT (default
build-cov/map):
  functions.tsv  every function of src/ (the self-checks left out): library,
                 file:line, the count of each set, whether --names lists it, name;
  map.txt        per library how many functions each set reaches and how many
                 only a test reaches, then those functions library by library.
                 With --names FILE (lines "Class::name" or "name") the counts
                 are also given for the listed functions, and the list holds
                 only those.
  summary.txt    the counts alone, per library, with what the joined guest did.
--keep FILE copies the summary to FILE (default scripts/play-coverage-summary.txt,
the one the project keeps); --compare FILE prints, library by library, how the
new counts differ from the summary in FILE (default the kept one). Both read
again what the last runs left with --skip-runs. gcov drops the counters an
older build of an object wrote, so a set run before a rebuild is named in the
summary as run on an older build: run it again.
Needs what scripts/setup.sh installs (gcc's gcov, python3, Xvfb, xdotool, xwd).
"""
import argparse, concurrent.futures, datetime, hashlib, json, os, re, select, shutil, signal, socket, struct
import subprocess, sys, time, zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEPT = os.path.join(TOP, 'scripts', 'play-coverage-summary.txt')
DISPLAYS = iter(range(1000 + os.getpid() % 200 * 40, 100000))
PROCESS_FILTER = 'TwoGameProcesses.*:InviteJoinProcesses.*'
# A test file drives the real loop through a window when it runs the game or
# takes one of the helpers that do.
LOOP_DRIVERS = re.compile(r'runGame\(|support/PlayHarness\.h|support/PastMenusRun\.h')
SETS = ('scripts', 'guest', 'joined', 'runs', 'tests')
USER_SETS = ('scripts', 'guest', 'joined', 'runs')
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
    if p.poll() is not None:
        return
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
        self.ended = {}  # run tag -> exit status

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

    def game(self):
        return os.path.join(self.build, 'tevak2')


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


def play_script_suites():
    """The Play* suites of the files that drive the loop: the rest of Play* (the player's own
    records, the input phase's rules) are unit tests."""
    suites, others = set(), set()
    for d, _, files in os.walk(os.path.join(TOP, 'tests')):
        for f in files:
            if not f.endswith('.cpp'):
                continue
            text = open(os.path.join(d, f), errors='replace').read()
            found = set(re.findall(r'^TEST(?:_F)?\((Play\w*),', text, re.M))
            (suites if LOOP_DRIVERS.search(text) else others).update(found)
    return sorted(suites - others)


def script_filter():
    return ':'.join(f'{s}.*' for s in play_script_suites())


def script_jobs(p, jobs):
    return gtest_shards(p, script_filter(), jobs)


def runs_jobs(p, jobs, scenes):
    game = p.game()
    out = []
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


def run_all(p, job_list, jobs):
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run, cmd, env, p.scratch, limit, p.logfile(tag)): tag for tag, cmd, env, limit in job_list}
        for n, f in enumerate(concurrent.futures.as_completed(futures), 1):
            status = f.result()
            p.ended[futures[f]] = status
            if status != 0:
                log(f'{p.name}: {futures[f]} ended with {status}')
            if n % 20 == 0 or n == len(futures):
                log(f'{p.name}: {n} of {len(futures)} runs done ({time.time() - started:.0f} s)')


def test_jobs(p, jobs):
    out = gtest_shards(p, f'-{script_filter()}:{PROCESS_FILTER}', jobs)
    out.append(('selftest', xvfb() + [p.game(), '--selftest'], p.env(), 5400))
    return out


# The joined runs

class Screen:
    """An X server of one game's own: the keys and the pointer sent there reach
    that game's window alone, and no other window takes the focus."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        os.close(w)
        number, deadline = b'', time.time() + 30
        while time.time() < deadline and not number.endswith(b'\n'):
            if not select.select([r], [], [], 1)[0]:
                continue
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip().isdigit():
            stop(self.proc, 5)
            raise RuntimeError('Xvfb named no display')
        self.name = ':' + number.decode().strip()

    def env(self, e):
        return dict(e, DISPLAY=self.name)

    def xdo(self, *args):
        subprocess.run(['xdotool', *[str(a) for a in args]], env=dict(os.environ, DISPLAY=self.name), timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def shot(self, path, box=(0, 0, 1280, 720), scale=2):
        """The game's window as a PNG, at half size: what the player saw at that step."""
        r = subprocess.run(['xwd', '-root', '-silent', '-display', self.name], stdout=subprocess.PIPE, timeout=30)
        d = r.stdout
        if r.returncode or len(d) < 100:
            return
        h = struct.unpack('>25I', d[:100])
        order, bpp, bpl, ncolors = h[7], h[11], h[12], h[19]
        px, bp = d[h[0] + ncolors * 12:], bpp // 8
        x0, y0, x1, y1 = box
        rows = []
        for y in range(y0, y1, scale):
            line = px[y * bpl:(y + 1) * bpl]
            row = bytearray(b'\x00')
            for x in range(x0, x1, scale):
                v = int.from_bytes(line[x * bp:(x + 1) * bp], 'little' if order == 0 else 'big')
                row += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
            rows.append(bytes(row))

        def chunk(tag, body):
            return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body) & 0xffffffff)
        head = struct.pack('>IIBBBBB', len(range(x0, x1, scale)), len(rows), 8, 2, 0, 0, 0)
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(b''.join(rows), 6))
                    + chunk(b'IEND', b''))

    def close(self):
        stop(self.proc, 10)


def hosted_game(p, screen, tag, world, seed):
    """A player's own hosted game (not a public one, so a guest's commands run)."""
    port = free_port()
    cmd = [p.game(), '--host', str(port), '--server-world', world, '--server-seed', str(seed), '--rd', '3']
    proc = subprocess.Popen(cmd, env=screen.env(p.env()), stdout=open(p.logfile(f'host-{tag}'), 'w'),
                            stderr=subprocess.STDOUT, start_new_session=True)
    return proc, port


def read_log(path):
    try:
        return open(path, errors='replace').read()
    except OSError:
        return ''


def log_says(path, text):
    return text in read_log(path)


def wait_for(proc, path, text, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline and proc.poll() is None:
        if log_says(path, text):
            return True
        time.sleep(1)
    return log_says(path, text)


# The joined guest's play. It builds a stage of its own in the sky over the
# spawn, so that what the seed grows there does not matter: a floor at y 99,
# a corridor two blocks wide along -z between stone walls, and an obsidian
# frame across it at z -20. A new guest faces north (-z), level; the pointer
# turns the view 0.12 degrees a pixel at the default sensitivity.
DEGREES_PER_PIXEL = 0.12
STAGE = ['/fill -9 99 -40 -4 99 -2 stone', '/fill -8 100 -40 -8 102 -2 stone', '/fill -5 100 -40 -5 102 -2 stone',
         '/fill -7 100 -2 -6 102 -2 stone', '/fill -8 99 -20 -5 103 -20 obsidian', '/fill -7 100 -20 -6 102 -20 air',
         '/tp -5.5 100 -5.5', '/time night']
# What the hotbar holds from slot 1 on.
HELD = ['diamond_sword', 'dirt 16', 'chest', 'flint_and_steel', 'bow', 'portal_gun']
# Places in the game's 1280 x 720 window at the screen's top left corner: the
# first cell of the inventory's storage; on the chest's screen the second
# hotbar cell and LOOT ALL; QUIT TO MENU on a guest's pause menu.
STORAGE_CELL = (668, 475)
CHEST_HOTBAR_2 = (495, 539)
CHEST_LOOT_ALL = (701, 162)
PAUSE_QUIT = (144, 258)
# YES on the death screen: a pointer resting on NO would take the guest to the title.
DEATH_YES = (640, 386)
# The online page's pointer moves with the mouse from (640, 510): to its JOIN
# WITH A CODE tab, which holds the link, then to JOIN ENCRYPTED SESSION there.
ONLINE_PAGE_JOIN = [(-248, -378), (-88, 240)]
# Each step: its name, what the player does, and functions (parts of their
# names) that must each count in the guest's set once the game acted on it.
GUEST_PLAY = [
    ('joins', [('log', 'joined world', 240), ('wait', 12), ('key', 'Escape'), ('shot',)],
     ['Host::handleJoin']),
    ('builds its stage with chat commands', [('say', line) for line in STAGE] + [('shot',)],
     ['runGuestCommand', 'cmdFill']),
    ('walks, jumps and sprints', [('hold', ['w'], 1.0), ('key', 'space'), ('wait', 1), ('hold', ['s'], 1.0),
                                  ('hold', ['ctrl', 'w'], 0.6), ('hold', ['s'], 0.8), ('say', '/tp -5.5 100 -5.5')],
     ['judgeWalkingMove']),
    # Each thing given lands in the first free cell of the emptied storage; the
    # number key over it moves it to that hotbar slot.
    ('takes what it is given into its hand', [('say', '/clear')]
     + [a for n, thing in enumerate(HELD, 1)
        for a in (('say', f'/give {thing}'), ('key', 'e'), ('wait', 2), ('point', STORAGE_CELL), ('key', str(n)),
                  *([('shot',)] if n == len(HELD) else []), ('key', 'Escape'), ('wait', 1))],
     ['cmdGive']),
    # One zombie at a time, the guest healed between: the second comes to the
    # guest and strikes before the sword answers, the third takes arrows first.
    # Daylight burns what is left, so that none follows the guest to the chest.
    ('fights three zombies with a sword and a bow', [('key', '1'), ('say', '/summon zombie -5.5 100 -8.5'),
                                                     ('clicks', 1, 16, 0.35), ('say', '/heal'),
                                                     ('say', '/summon zombie -5.5 100 -12.5'), ('wait', 3),
                                                     ('shot',), ('clicks', 1, 16, 0.35), ('say', '/heal'),
                                                     ('key', '5'), ('say', '/summon zombie -5.5 100 -14.5'),
                                                     ('clicks', 3, 3, 0.7), ('key', '1'), ('clicks', 1, 16, 0.35),
                                                     ('shot',), ('say', '/time day'), ('wait', 8), ('say', '/heal')],
     ['allowedAttackDamage', 'Host::sendHurt', 'Client::sendProjectile']),
    ('places a block and digs it out', [('look', 0, -50), ('key', '2'), ('click', 3), ('wait', 1), ('shot',),
                                        ('press', 1, 2.5), ('hold', ['w'], 0.4), ('hold', ['s'], 0.4)],
     ['judgeClientEdit', 'judgeBreakTime']),
    ('opens a chest it placed, puts in and takes out', [('key', '3'), ('click', 3), ('wait', 1), ('click', 3),
                                                        ('wait', 2), ('point', CHEST_HOTBAR_2), ('shift-click', 1),
                                                        ('wait', 1), ('shot',), ('point', CHEST_LOOT_ALL),
                                                        ('click', 1), ('wait', 1), ('shot',), ('key', 'Escape'),
                                                        ('key', '1'), ('press', 1, 5.0), ('look', 0, 50)],
     ['judgeContainerOpen', 'judgeContainerChange']),
    # It lands in the Inferno knocked down; the death that follows takes it back.
    ('lights the frame and goes through the portal to the Inferno',
     [('say', '/tp -5.5 100 -17.5'), ('look', 0, -39), ('key', '4'), ('click', 3), ('wait', 1), ('look', 0, 39),
      ('shot',), ('hold', ['w'], 0.8), ('wait', 15), ('shot',), ('hold', ['s'], 1.0), ('hold', ['w'], 1.2),
      ('wait', 15), ('shot',)],
     ['igniteInferno', 'gateTravelFor']),
    ('dies in a fall and respawns', [('say', '/tp -5.5 140 -5.5'), ('wait', 8), ('shot',), ('point', DEATH_YES),
                                     ('key', 'Return'), ('wait', 8), ('shot',)],
     ['respawnPlayer']),
    # Blue on the floor under it, orange on a roof over it: it falls through
    # the pair again and again until it leaves. Looking straight down and up
    # needs no heading, which the respawn may have changed.
    ('shoots a portal pair and falls through it', [('say', '/fill -8 103 -13 -6 103 -11 stone'),
                                                  ('say', '/tp -6.5 100 -11.5'), ('key', '6'), ('look', 0, -90),
                                                  ('click', 1), ('wait', 1), ('look', 0, 180), ('click', 3),
                                                  ('wait', 4), ('shot',), ('look', 0, -90),
                                                  ('say', '/tp -5.5 100 -5.5'), ('wait', 2), ('shot',)],
     ['Client::requestPortalTravel']),
    ('leaves through the pause menu', [('key', 'Escape'), ('wait', 2), ('shot',), ('point', PAUSE_QUIT),
                                       ('click', 1), ('wait', 6), ('shot',)],
     ['Client::disconnect', 'Host::eraseConn']),
]


def guest_act(screen, action, guest_log, shots, step):
    kind, args = action[0], action[1:]
    if kind == 'wait':
        time.sleep(args[0])
    elif kind == 'key':
        screen.xdo('key', args[0])
        time.sleep(0.4)
    elif kind == 'say':
        # One line a second and a half: the host runs a guest's commands at
        # most one each half second and keeps the rest as plain chat.
        screen.xdo('key', 't')
        time.sleep(0.7)
        screen.xdo('type', '--delay', '40', args[0])
        time.sleep(0.3)
        screen.xdo('key', 'Return')
        time.sleep(1.5)
    elif kind == 'hold':
        for k in args[0]:
            screen.xdo('keydown', k)
        time.sleep(args[1])
        for k in reversed(args[0]):
            screen.xdo('keyup', k)
        time.sleep(0.3)
    elif kind == 'click':
        screen.xdo('click', args[0])
        time.sleep(0.4)
    elif kind == 'shift-click':
        screen.xdo('keydown', 'shift')
        screen.xdo('click', args[0])
        screen.xdo('keyup', 'shift')
        time.sleep(0.4)
    elif kind == 'clicks':
        for _ in range(args[1]):
            screen.xdo('click', args[0])
            time.sleep(args[2])
    elif kind == 'press':
        screen.xdo('mousedown', args[0])
        time.sleep(args[1])
        screen.xdo('mouseup', args[0])
        time.sleep(0.3)
    elif kind == 'point':
        screen.xdo('mousemove', *args[0])
        time.sleep(0.4)
    elif kind == 'look':
        yaw, pitch = args
        screen.xdo('mousemove_relative', '--', round(yaw / DEGREES_PER_PIXEL), round(-pitch / DEGREES_PER_PIXEL))
        time.sleep(0.5)
    elif kind == 'shot':
        shots.append(os.path.join(os.path.dirname(guest_log), f'guest-{step:02d}-{len(shots):02d}.png'))
        screen.shot(shots[-1])


def guest_plays(p):
    """The joined guest against a hosted game, each on a display of its own."""
    host_screen, guest_screen = Screen(), Screen()
    host, port = hosted_game(p, host_screen, 'guest', os.path.join(p.scratch, 'guest-world'), 2468)
    guest = None
    done = []
    try:
        if not wait_for(host, p.logfile('host-guest'), 'to join', 120):
            log('joined guest: the host did not come up')
            return done, ''
        guest_log = p.logfile('guest')
        guest = subprocess.Popen([p.game(), '--join', '127.0.0.1', str(port), '--rd', '3'],
                                 env=guest_screen.env(p.env()), stdout=open(guest_log, 'w'), stderr=subprocess.STDOUT,
                                 start_new_session=True)
        shots = []
        for step, (name, actions, _) in enumerate(GUEST_PLAY):
            if guest.poll() is not None:
                log(f'joined guest: the game ended ({guest.returncode}) before it {name}')
                break
            # A death screen answered NO or a stray click on a menu takes the guest out of the world.
            if step and re.search(r'net: client \d+ left$', read_log(p.logfile('host-guest')), re.M):
                log(f'joined guest: it left its host before it {name}')
                break
            ok = True
            for action in actions:
                if action[0] == 'log':
                    ok = wait_for(guest, guest_log, action[1], action[2])
                    if not ok:
                        break
                else:
                    guest_act(guest_screen, action, guest_log, shots, step)
            if not ok:
                log(f'joined guest: it never {name}')
                break
            done.append(name)
            log(f'joined guest: {name}')
    finally:
        if guest is not None:
            stop(guest, 60)
            p.ended['guest'] = guest.returncode
        stop(host, 60)
        p.ended['host-guest'] = host.returncode
        guest_screen.close()
        host_screen.close()
    return done, trip_note(p)


def trip_note(p):
    """Where the guest's trips took it by its own log, and how often its host set it back."""
    def count(tag, text):
        try:
            return open(p.logfile(tag), errors='replace').read().count(text)
        except OSError:
            return 0
    return (f"it reached the Inferno {count('guest', 'followed host into dim 1 ')} times and its host set it back "
            f"{count('host-guest', 'set back to')} times")


def joined_checks(p):
    """The game's own joined checks, each a guest against a hosted game."""
    for check in ('--portal-net-check', '--fluid-net-check'):
        tag = check.strip('-')
        host_screen, guest_screen = Screen(), Screen()
        host, port = hosted_game(p, host_screen, tag, os.path.join(p.scratch, f'{tag}-world'), 2468)
        try:
            status = None
            if wait_for(host, p.logfile(f'host-{tag}'), 'to join', 120):
                status = run([p.game(), '--join', '127.0.0.1', str(port), '--rd', '3', check],
                             guest_screen.env(p.env()), timeout=400, out=p.logfile(f'guest-{tag}'))
            p.ended[tag] = status
            log(f'joined check {check}: the guest ended with {status}')
        finally:
            stop(host, 60)
            guest_screen.close()
            host_screen.close()


def lost_hosts(p):
    """A guest whose host goes away while it plays, and one that knocks where no host listens."""
    game = p.game()
    port = free_port()
    host = subprocess.Popen([game, '--host', str(port), '--server-world', os.path.join(p.scratch, 'lost-world'),
                             '--server-seed', '2468', '--dedicated'], env=p.env(),
                            stdout=open(p.logfile('host-lost'), 'w'), stderr=subprocess.STDOUT, start_new_session=True)
    guest = None
    try:
        if wait_for(host, p.logfile('host-lost'), 'to join', 120):
            guest = subprocess.Popen(xvfb() + [game, '--join', '127.0.0.1', str(port), '--rd', '3'], env=p.env(),
                                     stdout=open(p.logfile('guest-lost'), 'w'), stderr=subprocess.STDOUT,
                                     start_new_session=True)
            if wait_for(guest, p.logfile('guest-lost'), 'joined world', 240):
                time.sleep(10)
                stop(host, 60)
                # The silence, the attempts to join again and the failure take 30 s.
                wait_for(guest, p.logfile('guest-lost'), 'connection failed', 90)
                time.sleep(3)
    finally:
        stop(host, 60)
        if guest is not None:
            stop(guest, 60)
    lost = log_says(p.logfile('guest-lost'), 'connection failed')
    log(f'joined session whose host left: the guest {"saw" if lost else "never saw"} the connection fail')
    knock = subprocess.Popen(xvfb() + [game, '--join', '127.0.0.1', str(free_port()), '--rd', '3'], env=p.env(),
                             stdout=open(p.logfile('guest-nobody'), 'w'), stderr=subprocess.STDOUT,
                             start_new_session=True)
    wait_for(knock, p.logfile('guest-nobody'), 'connection failed', 90)
    time.sleep(3)
    stop(knock, 60)


def relay_session(p):
    """A dedicated host through a relay on loopback, and a guest that joins by its invite link."""
    game = p.game()
    relay_log = p.logfile('relay')
    relay = subprocess.Popen([os.path.join(p.build, 'tests', 'relay_probe'), '400'], env=p.env(),
                             stdout=open(relay_log, 'w'), stderr=subprocess.STDOUT, start_new_session=True)
    host = guest = screen = None
    try:
        if not wait_for(relay, relay_log, 'RELAY_PORT ', 30):
            log('relay session: the relay did not start')
            return
        relay_port = re.search(r'RELAY_PORT (\d+)', open(relay_log).read()).group(1)
        host = subprocess.Popen([game, '--host-relay', f'127.0.0.1:{relay_port}', '--server-world',
                                 os.path.join(p.scratch, 'relay-world'), '--server-seed', '2468', '--dedicated'],
                                env=p.env(), stdout=open(p.logfile('host-relay'), 'w'), stderr=subprocess.STDOUT,
                                start_new_session=True)
        if not wait_for(host, p.logfile('host-relay'), 'relay: hosting session ', 120):
            log('relay session: the host never registered')
            return
        code = re.search(r'relay: hosting session (\S+)', open(p.logfile('host-relay')).read()).group(1)
        screen = Screen()
        guest = subprocess.Popen([game, '--invite', f'tevak2://join/{code}?r=127.0.0.1:{relay_port}', '--rd', '3'],
                                 env=screen.env(p.env()), stdout=open(p.logfile('guest-relay'), 'w'),
                                 stderr=subprocess.STDOUT, start_new_session=True)
        # A link naming another relay than the settings' waits for the player's word.
        if wait_for(guest, p.logfile('guest-relay'), 'waiting for the player to confirm', 120):
            time.sleep(3)
            for move in ONLINE_PAGE_JOIN:
                screen.xdo('mousemove_relative', '--', *move)
                time.sleep(1)
                screen.xdo('click', 1)
                time.sleep(2)
            screen.shot(os.path.join(p.logs, 'guest-relay-join.png'))
        joined = wait_for(guest, p.logfile('guest-relay'), 'joined world', 240)
        if joined:
            time.sleep(20)
        log(f'relay session: the guest {"joined" if joined else "never joined"} by the invite link')
    finally:
        for proc in (guest, host, relay):
            if proc is not None:
                stop(proc, 60)
        if screen is not None:
            screen.close()


def dedicated_session(p):
    """A dedicated host with a joined game, then the host's restart script."""
    game = p.game()
    port = free_port()
    world = os.path.join(p.scratch, 'dedicated-world')
    host = subprocess.Popen([game, '--host', str(port), '--server-world', world, '--server-seed', '2468', '--dedicated'],
                            env=p.env(), stdout=open(p.logfile('host-dedicated'), 'w'), stderr=subprocess.STDOUT,
                            start_new_session=True)
    time.sleep(8)
    status = run(xvfb() + [game, '--join', '127.0.0.1', str(port), '--rd', '3', '--frames', '1500'], p.env(),
                 timeout=400, out=p.logfile('guest-dedicated'))
    p.ended['guest-dedicated'] = status
    log(f'joined session (dedicated host): guest ended with {status}')
    stop(host, 60)
    script = os.path.join(TOP, 'scripts', 'dedicated-host-restart.sh')
    probe = os.path.join(p.build, 'tests', 'net_edit_probe')
    p.ended['dedicated-host-restart'] = run(['sh', script, game, probe], p.env(), timeout=300,
                                            out=p.logfile('dedicated-host-restart'))


# Reading the counters

def build_stamp(build, out):
    """When the objects were last built: counters written by an older build of an object are
    dropped by gcov, so a set run before a rebuild loses what it ran of the rebuilt objects."""
    newest = 0
    for d, dirs, files in os.walk(build):
        dirs[:] = [x for x in dirs if os.path.join(d, x) != out and not os.path.isdir(os.path.join(d, x, 'counters'))]
        for f in files:
            if f.endswith('.gcno'):
                newest = max(newest, int(os.path.getmtime(os.path.join(d, f))))
    return newest


def gcov_functions(p, out, jobs):
    """(file, line, name) -> count over every object of the build; nothing for a set that wrote no counters."""
    if not any(f.endswith('.gcda') for _, _, files in os.walk(p.prefix) for f in files):
        return {}
    objects = {}
    for d, dirs, files in os.walk(p.build):
        # No map's own folders (this one's or an earlier one's): their mirrors hold the same objects again.
        dirs[:] = [x for x in dirs if os.path.join(d, x) != out and not os.path.isdir(os.path.join(d, x, 'counters'))]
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
    # A function that returns a string carries the library's ABI tag after its name.
    s = re.sub(r'\[abi:\w+\]', '', demangled)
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


def map_rows(counts, names_file):
    """(file, line) -> the function's library, name, count per set and whether it is listed."""
    pairs, bare = read_names(names_file)
    rows = {}
    for field, source in counts.items():
        for (path, line, demangled), n in source.items():
            lib, rel = library_of(path)
            if lib is None or lib == 'selftest':
                continue
            named = split_name(demangled)
            if named is None:
                continue
            r = rows.setdefault((rel, line), dict({s: 0 for s in SETS}, lib=lib, name=demangled, listed=False))
            r['listed'] = r['listed'] or named in pairs or named[1] in bare
            # Instantiations and constructor variants of one definition add up.
            r[field] += n
    return rows


def joined(r):
    return r['guest'] + r['joined']


def user(r):
    return sum(r[s] for s in USER_SETS)


COLUMNS = ('fns', 'scripts', 'joined', 'runs', 'user', 'tests-only', 'neither')


def tally(rs):
    """fns, reached by the play scripts, on a joined path, by the other runs, by any user run, only by a test, by none."""
    return (len(rs), sum(1 for r in rs if r['scripts']), sum(1 for r in rs if joined(r)),
            sum(1 for r in rs if r['runs']), sum(1 for r in rs if user(r)),
            sum(1 for r in rs if not user(r) and r['tests']), sum(1 for r in rs if not user(r) and not r['tests']))


def table_lines(rows, keep):
    libs = sorted({r['lib'] for r in rows.values()})
    out, total = [], [0] * len(COLUMNS)
    for lib in libs:
        counts = tally([r for r in rows.values() if r['lib'] == lib and keep(r)])
        total = [a + b for a, b in zip(total, counts)]
        out.append((lib, counts))
    out.append(('all', tuple(total)))
    return out


def format_row(label, counts):
    n, only = counts[0], counts[5]
    return f'{label:10}' + ''.join(f'{c:>11}' for c in counts) + f'{100.0 * only / max(n, 1):>8.1f}%'


HEAD = f"{'library':10}" + ''.join(f'{c:>11}' for c in COLUMNS) + f"{'share':>9}"


def summary_text(rows, names_file, runs, done, note):
    """The counts alone: what the project keeps and a later run compares with."""
    head = subprocess.run(['git', '-C', TOP, 'log', '-1', '--format=%h %cs'], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.strip()
    lines = ['# The map of play (scripts/play-coverage-map.py): per library, how many functions the play',
             '# scripts, the joined runs (a guest and its host) and the other user runs reach, and how many',
             '# only a unit test or self-check reaches. Compare a new run with --compare.',
             f'drawn on: {head or "?"}',
             f'processes run, by set (a failing test fails its shard): {runs}',
             'the joined guest: ' + (', '.join(done) if done else 'did nothing') + (f'; {note}' if note else ''), '']
    sets = [('all', lambda r: True)]
    if names_file:
        digest = hashlib.sha256(open(names_file, 'rb').read()).hexdigest()[:16]
        count = sum(1 for line in open(names_file) if line.strip())
        lines.insert(5, f'listed: {count} names, sha256 {digest}; {sum(1 for r in rows.values() if r["listed"])} '
                        'of the functions are listed')
        sets.append(('listed', lambda r: r['listed']))
    for title, keep in sets:
        lines.append(f"{'set':7}" + HEAD)
        lines += [f'{title:7}' + format_row(lib, counts) for lib, counts in table_lines(rows, keep)]
        lines.append('')
    return '\n'.join(lines)


def read_summary(path):
    """(set, library) -> counts of a summary file; None when it cannot be read."""
    try:
        text = open(path).read()
    except OSError:
        return None, ''
    out = {}
    for line in text.splitlines():
        cells = line.split()
        if len(cells) == 3 + len(COLUMNS) and cells[0] in ('all', 'listed') and cells[2].isdigit():
            out[(cells[0], cells[1])] = [int(c) for c in cells[2:2 + len(COLUMNS)]]
    listed = next((line for line in text.splitlines() if line.startswith('listed:')), '')
    return out, listed


def compare(old_path, new_path):
    old, old_listed = read_summary(old_path)
    new, new_listed = read_summary(new_path)
    if not old:
        log(f'no summary to compare with in {old_path}')
        return
    if old_listed.split(';')[0] != new_listed.split(';')[0]:
        log('the two runs listed other names: compare their "listed" rows with care')
    print(f'Compared with {old_path} (old -> new):')
    print(f"{'set':7}{'library':10}{'fns':>14}{'joined':>16}{'user':>16}{'tests-only':>16}")
    for key in sorted(set(old) | set(new)):
        a, b = old.get(key, [0] * len(COLUMNS)), new.get(key, [0] * len(COLUMNS))
        if a == b:
            continue
        cells = [f'{a[i]}->{b[i]}' for i in (0, 2, 4, 5)]
        print(f'{key[0]:7}{key[1]:10}' + ''.join(f'{c:>16}' if i else f'{c:>14}' for i, c in enumerate(cells)))


def draw_map(out, rows, names_file, runs, done, note):
    with open(os.path.join(out, 'functions.tsv'), 'w') as t:
        t.write('library\tplace\t' + '\t'.join(SETS) + '\tlisted\tfunction\n')
        for (rel, line), r in sorted(rows.items()):
            t.write(f"{r['lib']}\t{rel}:{line}\t" + '\t'.join(str(r[s]) for s in SETS) +
                    f"\t{int(r['listed'])}\t{r['name']}\n")
    lines = ['The map of play: functions of the game\'s libraries by the runs that reach them: the play scripts,',
             'the joined runs (a guest and its host), the other user runs, any of those ("user"), only a test.', '']
    sets = [('all functions', lambda r: True)]
    if names_file:
        sets.insert(0, (f'functions listed in {os.path.basename(names_file)}', lambda r: r['listed']))
    for title, keep in sets:
        lines += [title + ':', HEAD] + [format_row(lib, c) for lib, c in table_lines(rows, keep)] + ['']
    summary = len(lines)
    keep = sets[0][1]
    for title, pick in (('that only a test reaches', lambda r: not user(r) and r['tests']),
                        ('that a user run reaches, but no joined run', lambda r: user(r) and not joined(r))):
        lines.append(f'{sets[0][0]} {title}, by library:')
        for lib in sorted({r['lib'] for r in rows.values()}):
            chosen = sorted((k, r) for k, r in rows.items() if r['lib'] == lib and keep(r) and pick(r))
            if chosen:
                lines.append(f'\n[{lib}] {len(chosen)}')
                lines += [f"  {rel}:{line}  {r['name']}" for (rel, line), r in chosen]
        lines.append('')
    open(os.path.join(out, 'map.txt'), 'w').write('\n'.join(lines) + '\n')
    open(os.path.join(out, 'summary.txt'), 'w').write(summary_text(rows, names_file, runs, done, note) + '\n')
    print('\n'.join(lines[:summary]))
    log(f"map written to {os.path.join(out, 'map.txt')}")
    return rows


def proven_steps(rows, done):
    """The guest's steps whose functions count in its own set: a step the window took but the game
    never acted on (a pointer off its target, a screen moved) reads as not done."""
    out = []
    for name, _, proof in GUEST_PLAY:
        if name not in done:
            continue
        missing = [p for p in proof if not any(r['guest'] and p in r['name'] for r in rows.values())]
        if missing:
            log(f'joined guest: {name}, but {", ".join(missing)} never ran')
        else:
            out.append(name)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--build', default='build-cov')
    ap.add_argument('--out', default=None)
    ap.add_argument('--jobs', type=int, default=3)
    ap.add_argument('--skip-build', action='store_true')
    ap.add_argument('--skip-runs', action='store_true', help='read the counters of the last runs again')
    ap.add_argument('--only', choices=SETS, help='run only one of the sets (the others keep their last counters)')
    ap.add_argument('--scenes', type=int, default=0, help='run only the first N capture scenes')
    ap.add_argument('--names', help='a file of function names to count apart')
    ap.add_argument('--keep', nargs='?', const=KEPT, help='copy the summary to this file (default: the kept one)')
    ap.add_argument('--compare', nargs='?', const=KEPT, help='compare with this summary (default: the kept one)')
    a = ap.parse_args()
    build = os.path.abspath(os.path.join(TOP, a.build))
    out = os.path.abspath(a.out or os.path.join(build, 'map'))
    if not a.skip_build and not a.skip_runs:
        log(f'building {build} with coverage')
        targets = ['tevak2', 'tevak2_tests', 'net_edit_probe', 'relay_probe', 'tevak5', 'tevak6', 'tevak7', 'tevak8']
        env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=str(a.jobs))
        if subprocess.run([os.path.join(TOP, 'scripts', 'build.sh'), a.build] + COVERAGE + ['--'] + targets,
                          env=env).returncode:
            sys.exit('play-coverage-map: the build failed')
    profiles, done, note = {}, [], ''
    state = os.path.join(out, 'runs.json')
    for name in SETS:
        runs_now = not a.skip_runs and (a.only is None or a.only == name)
        p = Profile(name, out, build, fresh=runs_now)
        profiles[name] = p
        if not runs_now:
            continue
        log(f'{name}: running')
        if name == 'scripts':
            run_all(p, script_jobs(p, a.jobs), a.jobs)
        elif name == 'guest':
            done, note = guest_plays(p)
        elif name == 'joined':
            joined_checks(p)
            dedicated_session(p)
            lost_hosts(p)
            relay_session(p)
            # Each of these tests runs two or three games at once: one at a time.
            run_all(p, gtest_shards(p, PROCESS_FILTER, 1, {'TEVAK2_PROCESS_PLAY': '1'}), 1)
        elif name == 'runs':
            run_all(p, runs_jobs(p, a.jobs, a.scenes), a.jobs)
        else:
            run_all(p, test_jobs(p, a.jobs), a.jobs)
    # How each set's runs ended, kept beside the counters for a later --skip-runs.
    try:
        kept = json.load(open(state))
    except (OSError, ValueError):
        kept = {}
    stamp = build_stamp(build, out)
    for name, p in profiles.items():
        if not a.skip_runs and (a.only is None or a.only == name):
            kept[name] = {'ended': p.ended, 'done': done, 'note': note} if name == 'guest' else {'ended': p.ended}
            kept[name]['build'] = stamp
    json.dump(kept, open(state, 'w'), indent=1)
    log('reading the counters')
    counts = {name: gcov_functions(p, out, a.jobs) for name, p in profiles.items()}
    names = a.names and os.path.abspath(a.names)
    done, note = kept.get('guest', {}).get('done', []), kept.get('guest', {}).get('note', '')
    rows = map_rows(counts, names)
    done = proven_steps(rows, done)

    def ran(name):
        ended = kept.get(name, {}).get('ended', {})
        bad = sum(1 for s in ended.values() if s != 0)
        older = kept.get(name, {}).get('build', stamp) != stamp
        if older:
            log(f'{name} ran on an older build: its counters of the objects built since are lost; run it again')
        return (f'{name} {len(ended)}' + (f' ({bad} ended badly)' if bad else '') +
                (' (on an older build: counts too low)' if older else ''))
    runs = ', '.join(ran(n) for n in SETS)
    draw_map(out, rows, names, runs, done, note)
    summary = os.path.join(out, 'summary.txt')
    if a.compare:
        compare(os.path.abspath(a.compare), summary)
    if a.keep:
        shutil.copyfile(summary, os.path.abspath(a.keep))
        log(f'summary kept in {os.path.abspath(a.keep)}')


if __name__ == '__main__':
    main()
