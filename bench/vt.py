"""A small VT/xterm emulator: enough of the screen model to answer cursor
position queries, follow the cursor-key mode and compare screens cell by
cell. Not a full terminal: width is one column per code point."""

import codecs

# DEC special graphics, as ncurses' alternate character set uses them.
DEC_GRAPHICS = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├",
    "u": "┤", "v": "┴", "w": "┬", "x": "│", "a": "▒", "`": "◆", "f": "°",
    "g": "±", "~": "·", "0": "█", "h": "▒", "o": "⎺", "s": "⎽", "y": "≤",
    "z": "≥", "{": "π", "|": "≠", "}": "£", ",": "←", "+": "→", ".": "↓",
    "-": "↑",
}

# Attribute tuple: (foreground, background, bold, underline, blink, reverse);
# colours are None (the terminal's default) or a number or an ("rgb", ...) tuple.
DEFAULT_ATTR = (None, None, False, False, False, False)


class Screen:
    def __init__(self, rows, cols):
        self.rows, self.cols = rows, cols
        self.cells = [[(" ", DEFAULT_ATTR)] * cols for _ in range(rows)]

    def copy(self):
        other = Screen(self.rows, self.cols)
        other.cells = [list(row) for row in self.cells]
        return other

    def row_text(self, row):
        """Row 1-based."""
        return "".join(ch for ch, _ in self.cells[row - 1])

    def text(self):
        return "\n".join(self.row_text(r) for r in range(1, self.rows + 1))


class Vt:
    def __init__(self, rows=25, cols=80, reply=None):
        self.rows, self.cols = rows, cols
        self.reply = reply or (lambda data: None)
        self.main = Screen(rows, cols)
        self.alt = Screen(rows, cols)
        self.screen = self.main
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.row = 1
        self.col = 1
        self.wrap_pending = False
        self.attr = DEFAULT_ATTR
        self.top, self.bottom = 1, rows
        self.saved = (1, 1, DEFAULT_ATTR)
        self.app_cursor_keys = False
        self.cursor_visible = True
        self.autowrap = True
        self.g = ["B", "B"]
        self.gl = 0
        self.bells = 0
        self.last_char = " "
        self.state = "ground"
        self.seq = ""

    # -- input ---------------------------------------------------------
    def feed(self, data: bytes):
        for ch in self.decoder.decode(data):
            self._char(ch)

    def _char(self, ch):
        st = self.state
        if st == "ground":
            if ch == "\x1b":
                self.state, self.seq = "esc", ""
            elif ord(ch) < 0x20 or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif st == "esc":
            if ch == "[":
                self.state, self.seq = "csi", ""
            elif ch == "]":
                self.state, self.seq = "osc", ""
            elif ch in "P^_X":
                self.state, self.seq = "string", ""
            elif ch in "()*+":
                self.state, self.seq = "charset", ch
            elif ch in " #%":
                self.state, self.seq = "esc_intermediate", ch
            else:
                self.state = "ground"
                self._esc(ch)
        elif st == "csi":
            if ord(ch) < 0x20:
                if ch == "\x1b":
                    self.state, self.seq = "esc", ""
                else:
                    self._control(ch)
            elif 0x40 <= ord(ch) <= 0x7E:
                self.state = "ground"
                self._csi(self.seq, ch)
            else:
                self.seq += ch
        elif st == "osc":
            if ch == "\x07":
                self.state = "ground"
            elif ch == "\x1b":
                self.state = "string_esc"
        elif st == "string":
            if ch == "\x1b":
                self.state = "string_esc"
        elif st == "string_esc":
            self.state = "ground"  # ESC \ ends the string
        elif st == "charset":
            slot = "()*+".index(self.seq)
            if slot < 2:
                self.g[slot] = ch
            self.state = "ground"
        elif st == "esc_intermediate":
            if self.seq == "#" and ch == "8":  # DECALN
                for r in range(self.rows):
                    self.screen.cells[r] = [("E", DEFAULT_ATTR)] * self.cols
            self.state = "ground"

    def _control(self, ch):
        if ch == "\r":
            self.col, self.wrap_pending = 1, False
        elif ch in "\n\x0b\x0c":
            self._linefeed()
        elif ch == "\b":
            if self.wrap_pending:
                self.wrap_pending = False
            elif self.col > 1:
                self.col -= 1
        elif ch == "\t":
            self.col = min(self.cols, (self.col - 1) // 8 * 8 + 9)
            self.wrap_pending = False
        elif ch == "\x07":
            self.bells += 1
        elif ch == "\x0e":
            self.gl = 1
        elif ch == "\x0f":
            self.gl = 0

    def _print(self, ch):
        if self.g[self.gl] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.wrap_pending and self.autowrap:
            self.col = 1
            self._linefeed()
        self.wrap_pending = False
        self.screen.cells[self.row - 1][self.col - 1] = (ch, self.attr)
        self.last_char = ch
        if self.col < self.cols:
            self.col += 1
        else:
            self.wrap_pending = True

    def _linefeed(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows:
            self.row += 1

    def _reverse_index(self):
        if self.row == self.top:
            self._scroll_down(1)
        elif self.row > 1:
            self.row -= 1

    def _blank_row(self):
        return [(" ", self._erase_attr())] * self.cols

    def _erase_attr(self):
        # Erasing uses the background colour only.
        return (None, self.attr[1], False, False, False, False)

    def _scroll_up(self, n, top=None):
        top = self.top if top is None else top
        cells = self.screen.cells
        for _ in range(n):
            del cells[top - 1]
            cells.insert(self.bottom - 1, self._blank_row())

    def _scroll_down(self, n, top=None):
        top = self.top if top is None else top
        cells = self.screen.cells
        for _ in range(n):
            del cells[self.bottom - 1]
            cells.insert(top - 1, self._blank_row())

    def _esc(self, ch):
        if ch == "7":
            self.saved = (self.row, self.col, self.attr)
        elif ch == "8":
            self.row, self.col, self.attr = self.saved
            self.wrap_pending = False
        elif ch == "M":
            self._reverse_index()
        elif ch == "D":
            self._linefeed()
        elif ch == "E":
            self.col = 1
            self._linefeed()
        elif ch == "c":
            self.__init__(self.rows, self.cols, self.reply)
        elif ch == "=":
            pass  # keypad application mode: keys we send do not depend on it
        elif ch == ">":
            pass

    def _params(self, text, default):
        out = []
        for part in text.split(";") if text else []:
            part = part.split(":")[0]
            out.append(int(part) if part.isdigit() else default)
        return out

    def _csi(self, seq, final):
        private = ""
        if seq and seq[0] in "?>=<":
            private, seq = seq[0], seq[1:]
        intermediate = ""
        while seq and not (seq[-1].isdigit() or seq[-1] == ";"):
            intermediate = seq[-1] + intermediate
            seq = seq[:-1]
        if intermediate:
            return  # DECSCUSR and the like
        p = self._params(seq, 0)

        def arg(i, default=1):
            v = p[i] if i < len(p) else 0
            return v if v else default

        if private == "?":
            if final in "hl":
                on = final == "h"
                for mode in p:
                    if mode == 1:
                        self.app_cursor_keys = on
                    elif mode == 25:
                        self.cursor_visible = on
                    elif mode == 7:
                        self.autowrap = on
                    elif mode in (47, 1047, 1049):
                        if mode == 1049 and on:
                            self.saved = (self.row, self.col, self.attr)
                        self.screen = self.alt if on else self.main
                        if on and mode != 47:
                            self.alt.cells = [self._blank_row() for _ in range(self.rows)]
                        if mode == 1049 and not on:
                            self.row, self.col, self.attr = self.saved
            elif final == "n" and arg(0, 0) == 6:
                self.reply(b"\x1b[?%d;%dR" % (self.row, self.col))
            return
        if private:
            if final == "c":
                self.reply(b"\x1b[>41;350;0c")
            return
        self.wrap_pending = final in "m" and self.wrap_pending
        if final in "Hf":
            self.row = max(1, min(self.rows, arg(0)))
            self.col = max(1, min(self.cols, arg(1)))
        elif final == "A":
            self.row = max(self.top if self.row >= self.top else 1, self.row - arg(0))
        elif final in "Be":
            self.row = min(self.bottom if self.row <= self.bottom else self.rows,
                           self.row + arg(0))
        elif final in "Ca":
            self.col = min(self.cols, self.col + arg(0))
        elif final == "D":
            self.col = max(1, self.col - arg(0))
        elif final == "E":
            self.row = min(self.rows, self.row + arg(0))
            self.col = 1
        elif final == "F":
            self.row = max(1, self.row - arg(0))
            self.col = 1
        elif final in "G`":
            self.col = max(1, min(self.cols, arg(0)))
        elif final == "d":
            self.row = max(1, min(self.rows, arg(0)))
        elif final == "I":
            for _ in range(arg(0)):
                self.col = min(self.cols, (self.col - 1) // 8 * 8 + 9)
        elif final == "Z":
            for _ in range(arg(0)):
                self.col = max(1, (self.col - 2) // 8 * 8 + 1)
        elif final == "J":
            self._erase_display(arg(0, 0))
        elif final == "K":
            self._erase_line(arg(0, 0))
        elif final == "X":
            row = self.screen.cells[self.row - 1]
            for c in range(self.col - 1, min(self.cols, self.col - 1 + arg(0))):
                row[c] = (" ", self._erase_attr())
        elif final == "@":
            row = self.screen.cells[self.row - 1]
            for _ in range(arg(0)):
                row.insert(self.col - 1, (" ", self._erase_attr()))
                row.pop()
        elif final == "P":
            row = self.screen.cells[self.row - 1]
            for _ in range(arg(0)):
                row.pop(self.col - 1)
                row.append((" ", self._erase_attr()))
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                self._scroll_down(arg(0), top=self.row)
            self.col = 1
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                self._scroll_up(arg(0), top=self.row)
            self.col = 1
        elif final == "S":
            self._scroll_up(arg(0))
        elif final == "T":
            self._scroll_down(arg(0))
        elif final == "b":
            for _ in range(arg(0)):
                self._print(self.last_char)
        elif final == "r":
            top, bottom = arg(0), arg(1, self.rows)
            if top < bottom:
                self.top, self.bottom = top, min(bottom, self.rows)
                self.row, self.col = 1, 1
        elif final == "s":
            self.saved = (self.row, self.col, self.attr)
        elif final == "u":
            self.row, self.col, self.attr = self.saved
        elif final == "m":
            self._sgr(self._params(seq, 0) or [0])
        elif final == "n":
            if arg(0, 0) == 6:
                self.reply(b"\x1b[%d;%dR" % (self.row, self.col))
            elif arg(0, 0) == 5:
                self.reply(b"\x1b[0n")
        elif final == "c":
            self.reply(b"\x1b[?62;22c")

    def _erase_display(self, mode):
        cells = self.screen.cells
        if mode == 0:
            self._erase_line(0)
            for r in range(self.row, self.rows):
                cells[r] = self._blank_row()
        elif mode == 1:
            self._erase_line(1)
            for r in range(0, self.row - 1):
                cells[r] = self._blank_row()
        elif mode in (2, 3):
            for r in range(self.rows):
                cells[r] = self._blank_row()

    def _erase_line(self, mode):
        row = self.screen.cells[self.row - 1]
        blank = (" ", self._erase_attr())
        if mode == 0:
            span = range(self.col - 1, self.cols)
        elif mode == 1:
            span = range(0, self.col)
        else:
            span = range(self.cols)
        for c in span:
            row[c] = blank

    def _sgr(self, p):
        fg, bg, bold, under, blink, rev = self.attr
        i = 0
        while i < len(p):
            v = p[i]
            if v == 0:
                fg, bg, bold, under, blink, rev = DEFAULT_ATTR
            elif v == 1:
                bold = True
            elif v == 22:
                bold = False
            elif v == 4:
                under = True
            elif v == 24:
                under = False
            elif v == 5:
                blink = True
            elif v == 25:
                blink = False
            elif v == 7:
                rev = True
            elif v == 27:
                rev = False
            elif 30 <= v <= 37:
                fg = v - 30
            elif v == 39:
                fg = None
            elif 40 <= v <= 47:
                bg = v - 40
            elif v == 49:
                bg = None
            elif 90 <= v <= 97:
                fg = v - 90 + 8
            elif 100 <= v <= 107:
                bg = v - 100 + 8
            elif v in (38, 48) and i + 1 < len(p):
                if p[i + 1] == 5 and i + 2 < len(p):
                    colour = p[i + 2]
                    i += 2
                elif p[i + 1] == 2 and i + 4 < len(p):
                    colour = ("rgb",) + tuple(p[i + 2:i + 5])
                    i += 4
                else:
                    colour = None
                    i += 1
                if v == 38:
                    fg = colour
                else:
                    bg = colour
            i += 1
        self.attr = (fg, bg, bold, under, blink, rev)

    # -- queries ---------------------------------------------------------
    def snapshot(self):
        return self.screen.copy()

    def row_text(self, row):
        return self.screen.row_text(row)

    def contains(self, text):
        return any(text in self.screen.row_text(r) for r in range(1, self.rows + 1))


# -- the floor: the least bytes that turn one screen into the other --------

def _colour_param(colour, base, bright_base, default):
    if colour is None:
        return default
    if isinstance(colour, tuple):
        return "%d;2;%d;%d;%d" % ((base + 8,) + colour[1:])
    if colour < 8:
        return str(base + colour)
    if colour < 16:
        return str(bright_base + colour - 8)
    return "%d;5;%d" % (base + 8, colour)


def sgr_cost(old, new):
    """Bytes of the shortest SGR that turns attribute |old| into |new|."""
    if old == new:
        return 0
    if new == DEFAULT_ATTR:
        return 3  # ESC [ m

    def params(attr, against):
        fg, bg, bold, under, blink, rev = attr
        ofg, obg, obold, ounder, oblink, orev = against
        out = []
        if fg != ofg:
            out.append(_colour_param(fg, 30, 90, "39"))
        if bg != obg:
            out.append(_colour_param(bg, 40, 100, "49"))
        for on, was, set_code, reset_code in ((bold, obold, "1", "22"),
                                              (under, ounder, "4", "24"),
                                              (blink, oblink, "5", "25"),
                                              (rev, orev, "7", "27")):
            if on != was:
                out.append(set_code if on else reset_code)
        return out

    changed = params(new, old)
    from_reset = [""] + params(new, DEFAULT_ATTR)  # ESC [ ; ... m
    return 3 + min(len(";".join(changed)), len(";".join(from_reset)))


def _num(n):
    return "" if n == 1 else str(n)


def move_cost(r0, c0, r, c):
    """Bytes of the cheapest cursor move from (r0, c0) to (r, c); r0 = 0 when
    the position is unknown."""
    if (r0, c0) == (r, c):
        return 0
    cup = 3 + len(_num(r)) + (len(";" + str(c)) if c != 1 else 0)
    if r0 == 0:
        return cup
    best = cup
    # Vertical part, then horizontal part.
    dr = r - r0
    if dr == 0:
        vertical = [0]
    elif dr > 0:
        vertical = [dr, 3 + len(_num(dr)), 3 + len(str(r))]  # LFs, CUD, VPA
    else:
        vertical = [3 + len(_num(-dr)), 3 + len(str(r))]      # CUU, VPA
    dc = c - c0
    if dc == 0:
        horizontal = [0]
    elif dc > 0:
        horizontal = [3 + len(_num(dc)), 3 + len(_num(c))]   # CUF, CHA
    else:
        horizontal = [-dc, 3 + len(_num(-dc)), 3 + len(_num(c))]  # BS, CUB, CHA
    if c == 1:
        horizontal.append(1)  # CR
    elif c0 != 1:
        horizontal.append(1 + 3 + len(_num(c - 1)))  # CR then CUF
    return min(best, min(vertical) + min(horizontal))


def floor_bytes(before, after, cursor, attr):
    """Least bytes that turn Screen |before| into |after|: each changed cell
    written once (UTF-8), in reading order, with the cheapest cursor move or
    rewrite of unchanged cells between runs and the shortest colour change.
    |cursor| is the terminal's cursor (row, col) and |attr| its SGR state
    before the answer. Returns (bytes, changed cells)."""
    total, changed = 0, 0
    row, col = cursor
    current = attr
    for r in range(1, before.rows + 1):
        old_row, new_row = before.cells[r - 1], after.cells[r - 1]
        for c in range(1, before.cols + 1):
            if old_row[c - 1] == new_row[c - 1]:
                continue
            changed += 1
            ch, cell_attr = new_row[c - 1]
            move = move_cost(row, col, r, c)
            if row == r and col < c:
                bridge = new_row[col - 1:c - 1]
                if all(a == current for _, a in bridge):
                    move = min(move, sum(len(x.encode()) for x, _ in bridge))
            total += move + sgr_cost(current, cell_attr) + len(ch.encode())
            current = cell_attr
            row, col = r, c + 1
            if col > before.cols:
                row = 0  # deferred wrap: the next move must be absolute
    return total, changed
