"""The teacher's tally through the real program: `--tally FILE` (or - for the
standard input) over lines pasted as a class hands codes in (a column from a
form's spreadsheet, a chat line, a mistyped code, a line pasted twice), its
text for a terminal and, with -o, its CSV file read back by Python's csv
module, and what it says of a file it cannot read or write. The codes are
made by the core for known answers (result_code) on the problems the window
poses for the set (window_set). No display, no toolkit, nothing on the
standard error but what is not counted.

Usage: cli_test.py PROGRAM WINDOW_SET RESULT_CODE [unittest arguments]
"""
import csv
import io
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM, WINDOW_SET, RESULT_CODE = sys.argv[1:4]
SET = 7


def environment():
    """A machine with no display and no runtime directory: the tally needs
    neither."""
    return {k: v for k, v in os.environ.items()
            if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'XDG_RUNTIME_DIR')}


def run(args, stdin=b'', cwd=None):
    """Status, standard output and standard error (as bytes)."""
    result = subprocess.run([PROGRAM, *args], input=stdin, cwd=cwd, env=environment(),
                            capture_output=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def window_problems():
    """The set's ten problems as the window poses them: (weight, density)."""
    out = subprocess.run([WINDOW_SET, str(SET)], env={**os.environ, 'QT_QPA_PLATFORM': 'offscreen'},
                         check=True, capture_output=True, text=True, timeout=60).stdout
    return [tuple(int(v) for v in line.split()[:2]) for line in out.splitlines()[1:]]


def code(answers):
    """The core's code for the answers by question: '-' none, 'ok' right, or
    the entry graded first."""
    return subprocess.run([RESULT_CODE, str(SET), *answers], check=True, capture_output=True,
                          text=True, timeout=60).stdout.strip()


PROBLEMS = window_problems()
CUBES_1 = PROBLEMS[0][0] // PROBLEMS[0][1]  # question 1's cubes: a slip's answer
TEN_TIMES_3 = PROBLEMS[2][1] * 10  # question 3's density with the point one place out
# Each pupil's answers, the marks the text shows and the CSV's answers.
PUPILS = {
    '田中': ['ok'] * 10,
    '佐藤': [str(CUBES_1), '-', '0'] + ['ok'] * 7,
    '鈴木 9:05': [str(CUBES_1), 'ok', str(TEN_TIMES_3)] + ['ok'] * 7,
}
CODES = {name: code(answers) for name, answers in PUPILS.items()}


def mistyped(text):
    return text[:9] + ('A' if text[9] != 'A' else 'C') + text[10:]


def grouped(text):
    return '-'.join(text[i:i + 4] for i in range(0, len(text), 4)).lower()


# As a teacher pastes it: a column from the form's spreadsheet with its
# header (tab-separated, CRLF), a blank line, a chat line with the code in
# lower case and groups, the first row pasted again, a mistyped code.
PASTE = ('名前\tコード\r\n'
         f'田中\t{CODES["田中"]}\r\n'
         f'鈴木\t{CODES["鈴木 9:05"]}\t9:05\r\n'
         '\r\n'
         f'佐藤: 結果です {grouped(CODES["佐藤"])} よろしく\n'
         f'田中\t{CODES["田中"]}\n'
         f'高橋\t{mistyped(CODES["田中"])}\n').encode()

# What the text says, line by line (the pupils in the order of their lines).
EXPECTED_TEXT = [
    '集計: 3人、読めなかった行 2、同じ行 1',
    f'セット{SET}（3人）',
    '答えた3人　1回目の正解1人（33%）',  # question 1
    f'    {CUBES_1}　2人　立方体の数を答えた',
    '答えた2人　1回目の正解2人（100%）',  # question 2
    f'    {TEN_TIMES_3}　1人　小数点が1けた右(10倍)',  # question 3, met first
    '    0　1人　その他',
    '    田中　10/10　○○○○○○○○○○',
    '    鈴木 9:05　8/10　×○×○○○○○○○',
    '    佐藤: 結果です よろしく　7/10　×－×○○○○○○○',
    '  1行目「名前\tコード」: コードがありません',
    f'  7行目「高橋\t{mistyped(CODES["田中"])}」: コードの文字が違います（打ち間違い）',
    '  6行目（2行目と同じ）',
]


class Tally(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.cwd = self.folder.name
        self.codes = os.path.join(self.cwd, 'codes.txt')
        with open(self.codes, 'wb') as f:
            f.write(PASTE)

    def tearDown(self):
        self.folder.cleanup()

    def test_the_text_from_a_file_and_from_the_standard_input(self):
        status, text, said = run(['--tally', self.codes])
        self.assertEqual((status, said), (0, b''))
        lines = text.decode().split('\n')
        at = 0
        for expected in EXPECTED_TEXT:  # in this order
            found = [i for i, line in enumerate(lines) if i >= at and line.endswith(expected)]
            self.assertTrue(found, f'{expected!r} after line {at} in\n{text.decode()}')
            at = found[0] + 1
        self.assertEqual(run(['--tally', '-'], stdin=PASTE), (0, text, b''))
        self.assertEqual(run(['--tally', 'codes.txt'], cwd=self.cwd), (0, text, b''))

    def test_the_csv_a_row_a_pupil(self):
        """-o writes the CSV instead of the text; the lines not counted are
        told on the standard error, one each. "-o -" writes the same bytes to
        the standard output."""
        status, out, said = run(['--tally', self.codes, '-o', 'class.csv'], cwd=self.cwd)
        self.assertEqual((status, out), (0, b''))
        self.assertEqual(said.decode().split('\n'), [
            'density-drill: 1行目「名前\tコード」: コードがありません',
            f'density-drill: 7行目「高橋\t{mistyped(CODES["田中"])}」: '
            'コードの文字が違います（打ち間違い）',
            'density-drill: 同じコードと名前で2回目の行（1回だけ数えました）: 6行目（2行目と同じ）',
            ''])
        with open(os.path.join(self.cwd, 'class.csv'), 'rb') as f:
            written = f.read()
        self.assertTrue(written.startswith(b'\xef\xbb\xbf'))
        rows = list(csv.reader(io.StringIO(written.decode('utf-8-sig'), newline=''), strict=True))
        self.assertEqual(rows[0][:5], ['名前など', 'セット', '1回目の正解数', '問1の答え', '問1の正誤'])
        density = [str(d) for _, d in PROBLEMS]
        self.assertEqual(rows[1:], [
            ['田中', '7', '10', *sum(([d, '○'] for d in density), [])],
            ['鈴木 9:05', '7', '8', str(CUBES_1), '×', density[1], '○', str(TEN_TIMES_3), '×',
             *sum(([d, '○'] for d in density[3:]), [])],
            ['佐藤: 結果です よろしく', '7', '7', str(CUBES_1), '×', '未回答', '', '0', '×',
             *sum(([d, '○'] for d in density[3:]), [])],
        ])
        status, out, _ = run(['--tally', '-', '-o', '-'], stdin=PASTE)
        self.assertEqual((status, out), (0, written))

    def test_bytes_not_utf8_and_control_characters(self):
        """A file saved in Shift_JIS, a name with a terminal's escape
        sequence: the text is UTF-8 and obeys no escape; the code is read."""
        lines = ('\x93\x63\x92\x86'.encode('latin-1') + b'\t' + CODES['田中'].encode() + b'\n' +
                 b'\x1b[2J\x1b]0;title\x07red\t' + CODES['佐藤'].encode() + b'\n')
        status, text, said = run(['--tally', '-'], stdin=lines)
        self.assertEqual((status, said), (0, b''))
        shown = text.decode('utf-8')  # strict
        self.assertIn('    \ufffdc\ufffd\ufffd　10/10', shown)
        self.assertIn('\ufffd[2J\ufffd]0;title\ufffdred　7/10', shown)
        self.assertNotIn('\x1b', shown)
        status, out, said = run(['--tally', '-', '-o', '-'], stdin=lines)
        self.assertEqual((status, said), (0, b''))
        rows = list(csv.reader(io.StringIO(out.decode('utf-8-sig'), newline='')))
        self.assertEqual(rows[1][0], '\ufffdc\ufffd\ufffd')

    def test_a_file_it_cannot_read_or_write(self):
        """Status 1 and one line naming the file as given; nothing on the
        standard output, and no file left behind."""
        os.mkdir(os.path.join(self.cwd, 'folder'))
        cases = [
            (['--tally', 'missing.txt'], "cannot read 'missing.txt': No such file or directory"),
            (['--tally', 'folder'], "cannot read 'folder': Is a directory"),
            (['--tally', 'codes.txt', '-o', 'missing/x.csv'],
             "cannot write 'missing/x.csv': No such file or directory"),
            (['--tally', 'codes.txt', '-o', 'folder'], "cannot write 'folder': "),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                status, out, said = run(args, cwd=self.cwd)
                self.assertEqual((status, out), (1, b''))
                self.assertRegex(said.decode(), r'\Adensity-drill: [^\n]+\n\Z')
                self.assertIn(why, said.decode())
                self.assertEqual(sorted(os.listdir(self.cwd)), ['codes.txt', 'folder'])
                self.assertEqual(os.listdir(os.path.join(self.cwd, 'folder')), [])
        with open('/dev/full', 'wb') as full:
            result = subprocess.run([PROGRAM, '--tally', self.codes], env=environment(),
                                    stdout=full, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((result.returncode, result.stderr),
                         (1, b'density-drill: cannot write the standard output: '
                             b'No space left on device\n'))


if __name__ == '__main__':
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]])
