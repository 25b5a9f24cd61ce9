"""The worksheet as a teacher receives it: the real program writes the PDF
with no display, and poppler's tools read it back (its pages and their size,
its text, its fonts, its pictures rendered), against the problems the real
window poses for the same set (window_set) and the figures worked out from
the drawing rule on their own (tests/pixels/figure_rule.py). Also the
command line: what the program does with arguments it does not take, with a
file it cannot write, and --help and --version.

Usage: pdf_test.py PROGRAM WINDOW_SET LAYOUT_DUMP VERSION [unittest arguments]
"""
import os
import re
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
from html import unescape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pixels'))
import figure_rule  # noqa: E402

PROGRAM, WINDOW_SET, LAYOUT_DUMP, VERSION = sys.argv[1:5]
SET = 7
DPI = 150

RUNTIME = tempfile.mkdtemp(prefix='worksheet-runtime-')  # mode 0700, as Qt wants it


def environment(**extra):
    """The environment of a machine with no display (as in CI)."""
    env = {k: v for k, v in os.environ.items()
           if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    env['XDG_RUNTIME_DIR'] = RUNTIME
    env.update(extra)
    return env


def run(args, cwd=None, **extra):
    return subprocess.run([PROGRAM, *args], cwd=cwd, env=environment(**extra),
                          capture_output=True, text=True, timeout=60)


def tool(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def window_problems(number):
    """The window's title and its ten problems (weight, density, layers)."""
    out = subprocess.run([WINDOW_SET, str(number)], env=environment(QT_QPA_PLATFORM='offscreen'),
                         check=True, capture_output=True, text=True, timeout=60).stdout
    lines = out.splitlines()
    return lines[0], [tuple(int(v) for v in line.split()) for line in lines[1:]]


def page_text(pdf, page):
    return tool('pdftotext', '-raw', '-f', str(page), '-l', str(page), pdf, '-')


def weights_posed(text):
    return [int(w) for w in re.findall(r'この物体の重さは(\d+)g重です。', text)]


def answers_given(text):
    return [int(d) for d in re.findall(r'答え\s*(\d+)g重/立方cm', text)]


def page_sizes(pdf):
    """Each page's width and height in points."""
    info = tool('pdfinfo', '-f', '1', '-l', '9999', pdf)
    return [(float(w), float(h))
            for w, h in re.findall(r'^Page +\d+ size: +([\d.]+) x ([\d.]+) pts', info, re.M)]


class Gray:
    """A page rendered by pdftoppm in grey, DPI dots per inch."""

    def __init__(self, pdf, page):
        data = subprocess.run(['pdftoppm', '-gray', '-r', str(DPI), '-f', str(page), '-l',
                               str(page), pdf], check=True, capture_output=True).stdout
        header = re.match(rb'P5\s+(\d+)\s+(\d+)\s+(\d+)\s', data)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def darkest_near(self, x, y, reach=1):
        return min(self.at(i, j) for i in range(round(x) - reach, round(x) + reach + 1)
                   for j in range(round(y) - reach, round(y) + reach + 1))


def footprint_of(weight, density, layers):
    per_layer = weight // density // layers
    return next(f for f, shape in figure_rule.FOOTPRINTS.items() if shape[2] == per_layer)


def layout(what, page=1):
    """What layout_dump says of page PAGE of set WHAT's worksheet (or, for
    'all', of every set's): the areas of the form it draws from, and the
    page's pictures, answer boxes and texts, in millimetres."""
    found = {'picture': [], 'box': [], 'text': []}
    for line in tool(LAYOUT_DUMP, str(what), str(page)).splitlines():
        kind, rest = line.split(' ', 1)
        if kind == 'text':
            anchor, x, y, text = rest.split(' ', 3)
            found['text'].append((anchor, float(x), float(y), text))
        elif kind in ('key', 'figures'):
            found[kind] = [int(v) for v in rest.split()]
        else:
            found[kind].append([float(v) for v in rest.split()])
    return found


def words(pdf, page):
    """Each word pdftotext reads on a page: (xMin, yMin, xMax, yMax) in
    points, and its text."""
    html = tool('pdftotext', '-bbox', '-f', str(page), '-l', str(page), pdf, '-')
    return [((float(x0), float(y0), float(x1), float(y1)), unescape(text)) for x0, y0, x1, y1, text
            in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                          r'yMax="([\d.]+)">([^<]*)</word>', html)]


POINTS = 72 / 25.4  # per millimetre


def check_texts_at_their_anchors(test, pdf, page, texts):
    """Every text of the layout is printed where the layout puts it: read
    back from the PDF, a text set from its anchor starts there, a centred
    one is centred on it and a right-aligned one ends there. pdftotext
    splits a text into words of its own choosing; the words that spell it,
    one after another on the line through its baseline, are its extent."""
    found = words(pdf, page)
    misplaced = []
    for anchor, x, y, text in texts:
        x, y = x * POINTS, y * POINTS
        line = sorted((w for w in found if w[0][1] <= y <= w[0][3]), key=lambda w: w[0][0])
        spelt_out = re.sub(r'\s', '', text)
        extents = []
        for i in range(len(line)):
            spelt = ''
            for (x0, _, x1, _), word in line[i:]:
                spelt += word
                if spelt == spelt_out:
                    extents.append((line[i][0][0], x1))
                if not spelt_out.startswith(spelt) or spelt == spelt_out:
                    break
        read = [x0 if anchor == 'start' else x1 if anchor == 'end' else (x0 + x1) / 2
                for x0, x1 in extents]
        nearest = min(read, key=lambda r: abs(r - x), default=None)
        if nearest is None or abs(nearest - x) > 0.5:
            misplaced.append(f'{text} ({anchor} at {x:.1f},{y:.1f} pt): read at {nearest}')
    test.assertEqual(misplaced, [], f'page {page}: {len(misplaced)} of {len(texts)} misplaced')


class SetWorksheet(unittest.TestCase):
    """density-drill --worksheet 7 -o set7.pdf"""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.pdf = os.path.join(cls.folder.name, 'set7.pdf')
        cls.result = run(['--worksheet', str(SET), '-o', 'set7.pdf'], cwd=cls.folder.name)
        cls.title, cls.problems = window_problems(SET)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_written_quietly_and_alone(self):
        self.assertEqual((self.result.returncode, self.result.stdout, self.result.stderr),
                         (0, '', ''))
        self.assertEqual(os.listdir(self.folder.name), ['set7.pdf'])

    def test_two_a4_portrait_pages_titled_by_the_set(self):
        sizes = page_sizes(self.pdf)
        self.assertEqual(len(sizes), 2)
        for width, height in sizes:
            self.assertAlmostEqual(width, 210 / 25.4 * 72, delta=0.5)
            self.assertAlmostEqual(height, 297 / 25.4 * 72, delta=0.5)
        info = tool('pdfinfo', self.pdf)
        self.assertRegex(info, r'Title: +密度の練習問題（セット7）\n')
        self.assertRegex(info, rf'Creator: +density-drill {re.escape(VERSION)}\n')

    def test_the_windows_ten_problems_and_their_answers_in_order(self):
        self.assertEqual(self.title, '密度の練習問題（セット7）')
        weights = [w for w, _, _ in self.problems]
        densities = [d for _, d, _ in self.problems]
        pupil = page_text(self.pdf, 1)
        self.assertEqual(weights_posed(pupil), weights)
        # The pupil's page gives no answer.
        self.assertEqual(answers_given(pupil), [])
        key = page_text(self.pdf, 2)
        self.assertEqual(answers_given(key), densities)
        # The working: weight ÷ cubes = density, the cubes as the window drew them.
        working = [tuple(int(v) for v in m) for m in re.findall(r'(\d+)÷(\d+)＝(\d+)', key)]
        self.assertEqual(working, [(w, w // d, d) for w, d, _ in self.problems])

    def test_fonts_embedded(self):
        rows = tool('pdffonts', self.pdf).splitlines()[2:]
        self.assertTrue(rows)
        self.assertTrue(any('IPAGothic' in row for row in rows), rows)
        for row in rows:
            # name type... encoding emb sub uni object generation
            self.assertEqual(row.split()[-5], 'yes', row)  # emb
            self.assertEqual(row.split()[-3], 'yes', row)  # uni: the text maps to Unicode

    def test_figures_drawn_where_the_layout_puts_them(self):
        areas = layout(SET)
        pictures = areas['picture']
        self.assertEqual(len(pictures), 1 + len(self.problems))
        figures = [(areas['key'], figure_rule.KEY)]
        for weight, density, layers in self.problems:
            segments = figure_rule.block_segments(footprint_of(weight, density, layers), layers)
            figures.append((areas['figures'], segments))
        page = Gray(self.pdf, 1)
        dots = DPI / 25.4
        for number, ((area, segments), picture) in enumerate(zip(figures, pictures)):
            left, top, width, _ = picture
            scale = width / area[2] * dots  # device pixels per layout pixel

            def device(x, y):
                return (left * dots + (x - area[0]) * scale, top * dots + (y - area[1]) * scale)

            on_page = [(*device(s[0], s[1]), *device(s[2], s[3])) for s in segments]
            for s in on_page:
                for t in (0.1, 0.5, 0.9):
                    x, y = s[0] + t * (s[2] - s[0]), s[1] + t * (s[3] - s[1])
                    self.assertLess(page.darkest_near(x, y), 96,
                                    f'picture {number}: no line at {x:.0f},{y:.0f} of {s}')
            # White well off every line, all over the picture.
            step = dots / 2  # every half millimetre
            x0, y0 = device(area[0], area[1])
            x1, y1 = device(area[0] + area[2], area[1] + area[3])
            y = y0
            while y <= y1:
                x = x0
                while x <= x1:
                    if min(figure_rule.segment_distance(x, y, s) for s in on_page) > dots:
                        self.assertGreater(page.at(round(x), round(y)), 224,
                                           f'picture {number}: ink off the lines at {x:.0f},{y:.0f}')
                    x += step
                y += step

    def test_answer_boxes_drawn_and_left_white(self):
        """Each answer box the layout puts on the pupil's page is drawn
        there, and white inside: room to write the answer."""
        page = Gray(self.pdf, 1)
        dots = DPI / 25.4
        boxes = layout(SET)['box']
        self.assertEqual(len(boxes), len(self.problems))
        for number, (left, top, width, height) in enumerate(boxes, 1):
            for x, y in ((left + width / 2, top), (left + width / 2, top + height),
                         (left, top + height / 2), (left + width, top + height / 2)):
                self.assertLess(page.darkest_near(x * dots, y * dots), 96,
                                f'box {number}: no side at {x:.1f},{y:.1f} mm')
            inside = 0.5  # mm clear of the sides
            for i in range(1, 2 * round(width)):
                for j in range(1, 2 * round(height)):
                    x = left + inside + (width - 2 * inside) * i / (2 * round(width))
                    y = top + inside + (height - 2 * inside) * j / (2 * round(height))
                    self.assertGreater(page.at(round(x * dots), round(y * dots)), 224,
                                       f'box {number}: ink inside at {x:.1f},{y:.1f} mm')

    def test_texts_where_the_layout_puts_them(self):
        for page in (1, 2):
            check_texts_at_their_anchors(self, self.pdf, page, layout(SET, page)['text'])


class AllWorksheets(unittest.TestCase):
    """density-drill --worksheet all -o all.pdf"""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.pdf = os.path.join(cls.folder.name, 'all.pdf')
        start = time.monotonic()
        cls.result = run(['--worksheet', 'all', '-o', cls.pdf])
        print(f'--worksheet all: {time.monotonic() - start:.2f} s', file=sys.stderr)
        cls.title, cls.problems = window_problems(SET)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_listing_then_every_sets_two_pages(self):
        self.assertEqual((self.result.returncode, self.result.stdout, self.result.stderr),
                         (0, '', ''))
        self.assertEqual(os.listdir(self.folder.name), ['all.pdf'])
        sizes = page_sizes(self.pdf)
        self.assertEqual(len(sizes), 121)
        self.assertEqual(len(set(sizes)), 1)
        # Set 7's two pages: the window's problems, and their answers.
        first = 2 + 2 * SET
        self.assertEqual(weights_posed(page_text(self.pdf, first)),
                         [w for w, _, _ in self.problems])
        self.assertEqual(answers_given(page_text(self.pdf, first + 1)),
                         [d for _, d, _ in self.problems])

    def test_the_listing_has_a_row_a_set_in_the_order_of_the_first_weight(self):
        listing = page_text(self.pdf, 1)
        self.assertIn('（全60セット）解答一覧', listing)
        rows = [[int(v) for v in row.split()]
                for row in re.findall(r'^\d+(?: \d+){12}$', listing, re.M)]
        # Each row: the first two weights, the set, its ten answers; every
        # set once, the rows in the order of the weights.
        self.assertEqual(sorted(row[2] for row in rows), list(range(60)))
        self.assertEqual([row[:2] for row in rows], sorted(row[:2] for row in rows))
        w, d = [p[0] for p in self.problems], [p[1] for p in self.problems]
        self.assertIn(w[:2] + [SET] + d, rows)

    def test_the_listings_texts_where_the_layout_puts_them(self):
        """The answers centred under their problems' numbers, the weights
        and the set right-aligned under their headings, as laid out."""
        check_texts_at_their_anchors(self, self.pdf, 1, layout('all')['text'])


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.cwd = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def test_what_it_does_not_take(self):
        """Status 2, one line on stderr saying why, before any window (the
        offscreen platform would let one open, and the run time out) and
        with no file written."""
        cases = [
            (['--set', '60'], "--set: '60' is not a set number (0 to 59)"),
            (['--set', '-1'], "--set: '-1' is not a set number"),
            (['--set', 'x'], "--set: 'x' is not a set number"),
            (['--set', ''], "--set: '' is not a set number"),
            (['--set', '7abc'], "--set: '7abc' is not a set number"),
            (['--set', '١'], "is not a set number"),
            (['--set', '99999999999999999999'], "is not a set number"),
            (['--set', '7\n8'], "--set: '7\\x0a8' is not a set number"),
            (['--set'], "missing value after '--set'"),
            (['--set', '3', '--set', '4'], '--set given more than once'),
            (['--worksheet', '3'], '--worksheet needs the file to write: -o FILE'),
            (['--worksheet', '60', '-o', 'x.pdf'], "--worksheet: '60' is neither"),
            (['--worksheet', 'ALL', '-o', 'x.pdf'], "--worksheet: 'ALL' is neither"),
            (['--worksheet', '', '-o', 'x.pdf'], "--worksheet: '' is neither"),
            (['--worksheet', '3', '-o', ''], "-o: the file's name is empty"),
            (['--worksheet', '3', '-o', 'x.pdf', '-o', 'y.pdf'], '-o given more than once'),
            (['--worksheet', '-o', 'x.pdf'], "missing value after '--worksheet'"),
            (['--set', '６０'], "--set: '６０' is not a set number (0 to 59)"),
            (['--worksheet', '3', '--set', '4', '-o', 'x.pdf'], '--set is for the window'),
            (['-o', 'x.pdf'], '-o is for --worksheet or --tally only'),
            (['--set', '7', '-o', 'x.pdf'], '-o is for --worksheet or --tally only'),
            (['--tally'], "missing value after '--tally'"),
            (['--tally', '-', '--set', '7'], '--set is for the window'),
            (['--tally', '-', '--worksheet', '3', '-o', 'x.pdf'], 'two tasks'),
            (['--bogus'], "unknown option '--bogus'"),
            (['--bogus=1', '--set', '7'], "unknown option '--bogus'"),
            # Qt's options are Qt's; a word that names an option is no value.
            (['-o', '-', '-platform', '--worksheet', '7'], "missing value after '-platform'"),
            (['-session'], "missing value after '-session'"),
            (['-sync'], "unknown option '-sync'"),
            (['x.pdf'], "unexpected argument 'x.pdf'"),
            (['--help=yes'], "unexpected value after '--help'"),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                try:
                    result = run(args, cwd=self.cwd, QT_QPA_PLATFORM='offscreen')
                except subprocess.TimeoutExpired:
                    self.fail('it opened the window')
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, '')
                self.assertRegex(result.stderr, r'\Adensity-drill: [^\n]+\n\Z')
                self.assertIn(why, result.stderr)
                self.assertEqual(os.listdir(self.cwd), [])

    def test_a_file_it_cannot_write(self):
        """Status 1, one line, and the folder as it was: no partial file."""
        os.mkdir(os.path.join(self.cwd, 'folder'))
        with open(os.path.join(self.cwd, 'plain'), 'w') as f:
            f.write('not a folder')
        for path, why in [('missing/x.pdf', 'No such file or directory'),
                          ('plain/x.pdf', 'Not a directory'),
                          ('folder', 'directory')]:
            with self.subTest(path=path):
                result = run(['--worksheet', '3', '-o', path], cwd=self.cwd)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, '')
                self.assertRegex(result.stderr,
                                 rf"\Adensity-drill: cannot write '{re.escape(path)}': [^\n]*\n\Z")
                self.assertIn(why, result.stderr)
                self.assertEqual(sorted(os.listdir(self.cwd)), ['folder', 'plain'])
                self.assertEqual(os.listdir(os.path.join(self.cwd, 'folder')), [])

    def test_a_file_written_over_is_replaced_whole(self):
        path = os.path.join(self.cwd, 'sheet.pdf')
        with open(path, 'w') as f:
            f.write('an older file, longer than nothing ' * 10000)
        result = run(['--worksheet', '0', '-o', path])
        self.assertEqual((result.returncode, result.stderr), (0, ''))
        self.assertEqual(len(page_sizes(path)), 2)
        with open(path, 'rb') as f:
            self.assertTrue(f.read().rstrip().endswith(b'%%EOF'))
        self.assertEqual(os.listdir(self.cwd), ['sheet.pdf'])

    def test_a_write_that_fails_leaves_the_file_written_over(self):
        """A write that fails partway (here at the file-size limit, as at a
        full disk or a quota) gives status 1 and one line, and leaves the
        file it was to replace as it was."""
        path = os.path.join(self.cwd, 'sheet.pdf')
        old = b'an older file, longer than the limit ' * 1000
        with open(path, 'wb') as f:
            f.write(old)

        def file_size_limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # so that write fails with EFBIG
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        result = subprocess.run([PROGRAM, '--worksheet', '0', '-o', path], env=environment(),
                                preexec_fn=file_size_limit, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertRegex(result.stderr,
                         rf"\Adensity-drill: cannot write '{re.escape(path)}': [^\n]*\n\Z")
        with open(path, 'rb') as f:
            self.assertEqual(f.read(), old)
        self.assertEqual(os.listdir(self.cwd), ['sheet.pdf'])

    def test_quiet_without_a_runtime_directory(self):
        """Over ssh, from cron or sudo, in a container: no XDG_RUNTIME_DIR, no
        display. The worksheet is written with nothing said, and nothing
        left behind in the temporary folder."""
        temporary = os.path.join(self.cwd, 'tmp')
        os.mkdir(temporary)
        env = {k: v for k, v in environment(TMPDIR=temporary).items() if k != 'XDG_RUNTIME_DIR'}
        result = subprocess.run([PROGRAM, '--worksheet', str(SET), '-o', 'set.pdf'], env=env,
                                cwd=self.cwd, capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, '', ''))
        self.assertEqual(len(page_sizes(os.path.join(self.cwd, 'set.pdf'))), 2)
        self.assertEqual(sorted(os.listdir(self.cwd)), ['set.pdf', 'tmp'])
        self.assertEqual(os.listdir(temporary), [])

    def test_no_japanese_font(self):
        """Where the toolkit finds no Japanese font (a fontconfig that knows
        only a Latin face, or no face at all), status 1 and one line naming
        the font's package, rather than a PDF of empty boxes; no file is
        written, and a file of that name stays as it was."""
        path = os.path.join(self.cwd, 'sheet.pdf')
        with open(path, 'w') as f:
            f.write('an older file')
        japanese = tool('fc-list', '-f', '%{file}\n', ':lang=ja').split('\n')
        latin = next(f for f in sorted(tool('fc-list', '-f', '%{file}\n', ':lang=en').split('\n'))
                     if f and f not in japanese)
        with tempfile.TemporaryDirectory() as fonts:
            for name, faces in (('latin', [latin]), ('none', [])):
                with self.subTest(fonts=name):
                    folder = os.path.join(fonts, name)
                    os.mkdir(folder)
                    for face in faces:
                        os.symlink(face, os.path.join(folder, os.path.basename(face)))
                    config = os.path.join(fonts, name + '.conf')
                    with open(config, 'w') as f:
                        f.write(f'<?xml version="1.0"?>\n<fontconfig><dir>{folder}</dir>'
                                f'<cachedir>{fonts}/cache</cachedir></fontconfig>\n')
                    result = run(['--worksheet', str(SET), '-o', path], FONTCONFIG_FILE=config)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertEqual(result.stdout, '')
                    self.assertRegex(result.stderr,
                                     r'\Adensity-drill: [^\n]*fonts-ipafont-gothic[^\n]*\n\Z')
                    with open(path) as f:
                        self.assertEqual(f.read(), 'an older file')
                    self.assertEqual(os.listdir(self.cwd), ['sheet.pdf'])

    def test_set_numbers_in_full_width_digits(self):
        """--worksheet ７ (typed with the input method on) is set 7."""
        for number in (str(SET), '７', '０７'):
            result = run(['--worksheet', number, '-o', f'{number}.pdf'], cwd=self.cwd)
            self.assertEqual((result.returncode, result.stderr), (0, ''), number)
        for number in ('７', '０７'):
            for page in (1, 2):
                self.assertEqual(page_text(os.path.join(self.cwd, f'{number}.pdf'), page),
                                 page_text(os.path.join(self.cwd, f'{SET}.pdf'), page))

    def test_the_standard_output_and_a_pipe(self):
        """"-o -" writes the PDF to the standard output; a FIFO (a print
        queue's, say) is written through, never replaced by a file; an output
        that fails while written gives status 1 and one line."""
        path = os.path.join(self.cwd, 'piped.pdf')
        with open(path, 'wb') as out:
            result = subprocess.run([PROGRAM, '--worksheet', '1', '-o', '-'], env=environment(),
                                    stdout=out, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, b''))
        self.assertEqual(len(page_sizes(path)), 2)
        fifo = os.path.join(self.cwd, 'queue')
        os.mkfifo(fifo)
        reader = subprocess.Popen(['cat', fifo], stdout=subprocess.PIPE)
        result = run(['--worksheet', '1', '-o', fifo])
        received = reader.communicate(timeout=60)[0]
        self.assertEqual((result.returncode, result.stderr), (0, ''))
        self.assertTrue(received.startswith(b'%PDF-'))
        with open(path, 'rb') as f:
            self.assertEqual(len(received), len(f.read()))
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        with open('/dev/full', 'wb') as full:
            result = subprocess.run([PROGRAM, '--worksheet', '1', '-o', '-'], env=environment(),
                                    stdout=full, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         "density-drill: cannot write '-': No space left on device\n")

    def test_help_and_version(self):
        result = run(['--help'])
        self.assertEqual((result.returncode, result.stderr), (0, ''))
        self.assertTrue(result.stdout.startswith('Usage: density-drill'), result.stdout)
        for option in ('--set N', '(0 to 59)', '--worksheet N|all', '--tally FILE',
                       '-o, --output FILE', '--help', '--version', '-session ID'):
            self.assertIn(option, result.stdout)
        self.assertEqual(run(['-h']).stdout, result.stdout)
        for args in (['--version'], ['-v']):
            result = run(args)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, f'density-drill {VERSION}\n', ''))

    def test_the_window_still_needs_a_display(self):
        result = run(['--set', '7'])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         'density-drill: no display to open the window on (DISPLAY is not set)\n')


if __name__ == '__main__':
    unittest.main(argv=[sys.argv[0], *sys.argv[5:]])
