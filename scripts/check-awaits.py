#!/usr/bin/env python3
"""Fails, naming file:line, on every co_await that does not stand on its own.

g++ 12 has misread awaits nested in conditions and larger expressions
(`if (!co_await f() || x)` took the wrong branch), so an await may only be
- the first token of an expression statement:      co_await f();
- the whole right side of an initialisation or
  assignment:                                      const bool ok = co_await f();
- the whole operand of co_return:                  co_return co_await f();
Anything else (a condition, an argument, `&&`, `||`, `?:`, a member of the
result, a braced or parenthesised initialiser) is reported.

Usage: check-awaits.py ROOT [DIR...]   scans ROOT/DIR (src tools tests bench)
       check-awaits.py --self-test     checks the checker on samples
"""

import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.cxx', '.h', '.hpp', '.hh')
DEFAULT_DIRS = ('src', 'tools', 'tests', 'bench')

PUNCTUATORS = sorted([
    '...', '<<=', '>>=', '->*', '::', '->', '.*', '&&', '||', '==', '!=', '<=', '>=',
    '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^=', '++', '--', '<<',
], key=len, reverse=True)

IDENT = re.compile(r'[A-Za-z_][A-Za-z_0-9]*')
NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.']|)*")
RAW_PREFIX = re.compile(r'(?:u8|u|U|L)?R"([^()\\ \t\n]{0,16})\(')
STRING_PREFIX = re.compile(r'(?:u8|u|U|L)?(["\'])')


def tokenize(text):
    """Yields (token, line) with comments, literals and preprocessor lines taken out.

    A string or character literal becomes the single token '"'."""
    i, n, line = 0, len(text), 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == '\n':
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if c == '\\' and i + 1 < n and text[i + 1] == '\n':
            i += 2
            line += 1
            continue
        if c == '#' and at_line_start:
            # A directive runs to the end of its logical line.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    line += 1
                    i += 1
                elif text.startswith('/*', i):
                    end = text.find('*/', i + 2)
                    end = n if end < 0 else end + 2
                    line += text.count('\n', i, end)
                    i = end
                    continue
                i += 1
            continue
        at_line_start = False
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    line += 1
                    i += 1
                i += 1
            continue
        if text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            line += text.count('\n', i, end)
            i = end
            continue
        m = RAW_PREFIX.match(text, i)
        if m:
            closing = ')' + m.group(1) + '"'
            end = text.find(closing, m.end())
            end = n if end < 0 else end + len(closing)
            yield '"', line
            line += text.count('\n', i, end)
            i = end
            continue
        m = STRING_PREFIX.match(text, i)
        if m:
            quote = m.group(1)
            j = m.end()
            while j < n and text[j] != quote and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            yield '"', line
            i = j + 1
            continue
        m = IDENT.match(text, i)
        if m:
            yield m.group(0), line
            i = m.end()
            continue
        m = NUMBER.match(text, i)
        if m:
            yield '0', line
            i = m.end()
            continue
        for p in PUNCTUATORS:
            if text.startswith(p, i):
                yield p, line
                i += len(p)
                break
        else:
            yield c, line
            i += 1


def match_brackets(tokens):
    pairs = {')': '(', ']': '[', '}': '{'}
    match = [-1] * len(tokens)
    stack = []
    for k, tok in enumerate(tokens):
        if tok in '([{' and len(tok) == 1:
            stack.append(k)
        elif tok in pairs:
            while stack and tokens[stack[-1]] != pairs[tok]:
                stack.pop()  # an unbalanced file: recover as well as we can
            if stack:
                opened = stack.pop()
                match[opened], match[k] = k, opened
    return match


def is_word(tok):
    return IDENT.fullmatch(tok) is not None


CONDITION_WORDS = {'if', 'while', 'for', 'switch', 'constexpr', 'catch'}
BLOCK_WORDS = {'else', 'do', 'try', 'mutable', 'const', 'noexcept', 'override', 'final'}
INITIALISER_BEFORE = {'=', '(', ',', '[', 'return', 'co_return'}


def brace_opens_block(tokens, k):
    """Whether the brace at k opens a block (function, lambda, statement) rather than a
    braced initialiser."""
    if k == 0:
        return True
    before = tokens[k - 1]
    if before in BLOCK_WORDS or before in (')', '>', ';', '}', ':'):
        return True
    if before in INITIALISER_BEFORE:
        return False
    if is_word(before):
        # `-> Type {` is a body; `Type name{` and `Type{` are initialisers.
        j = k - 1
        while j >= 0 and tokens[j] not in (';', '{', '}'):
            if tokens[j] == '->':
                return True
            if tokens[j] in ('namespace', 'class', 'struct', 'union', 'enum'):
                return True
            j -= 1
        return False
    return True


def prefix_is_plain_target(prefix):
    """The tokens before `=`: a declaration or an assignable name, no operator of an
    expression around it (commas only inside template arguments)."""
    angle = 0
    previous = ''
    for tok in prefix:
        if tok == '<' and (is_word(previous) or previous == '>'):
            angle += 1
        elif tok == '>' and angle:
            angle -= 1
        elif tok == ',' and angle:
            pass
        elif tok in ('?', ':', '&&', '||', ',', '=', 'return', 'co_return', 'co_await', '<<') or \
                (tok.endswith('=') and tok not in ('<=', '>=')):
            return False
        previous = tok
    return True


def awaited_operand_ends_statement(tokens, match, k):
    """From just after a co_await: whether its operand (a name, calls, members,
    subscripts, template arguments) runs straight to the statement's ';'."""
    n = len(tokens)
    while k < n and tokens[k] in ('*', '&'):
        k += 1
    previous = None
    while k < n:
        tok = tokens[k]
        if tok == ';':
            return previous is not None
        if tok in ('(', '['):
            k = match[k] + 1 if match[k] > k else n
        elif tok == '{' and previous is not None and is_word(previous):
            k = match[k] + 1 if match[k] > k else n
        elif tok == '<' and previous is not None and is_word(previous):
            depth, j = 0, k
            while j < n:
                if tokens[j] == '<':
                    depth += 1
                elif tokens[j] == '>':
                    depth -= 1
                    if depth == 0:
                        break
                elif tokens[j] in ('(', '['):
                    j = match[j] if match[j] > j else n
                elif tokens[j] in (';', '{', '}', '&&', '||'):
                    return False
                j += 1
            if j >= n or j + 1 >= n or tokens[j + 1] not in ('(', '::', '{'):
                return False
            k = j + 1
        elif tok in ('::', '.', '->', 'template') or is_word(tok) or tok in ('0', '"'):
            k += 1
        else:
            return False
        previous = tok
    return False


def place_of_await(tokens, match, i):
    """None when the co_await at i stands on its own, else why it does not."""
    j = i - 1
    prefix = []
    while j >= 0:
        tok = tokens[j]
        if tok in (')', ']') and match[j] >= 0:
            opened = match[j]
            if tok == ')' and opened > 0 and tokens[opened - 1] in CONDITION_WORDS:
                break  # `if (x) co_await f();`
            prefix.append(tok)
            j = opened - 1
            continue
        if tok in (';', '}', 'else', 'do'):
            break
        if tok == '{':
            if brace_opens_block(tokens, j):
                break
            return 'in a braced initialiser'
        if tok == '(':
            return 'inside parentheses (a condition or an argument)'
        if tok == '[':
            return 'inside brackets'
        if tok == ':' and j > 0 and (tokens[j - 1] == 'default' or 'case' in tokens[max(0, j - 8):j]):
            break
        prefix.append(tok)
        j -= 1
    prefix.reverse()
    if prefix and prefix != ['co_return']:
        if prefix[-1] != '=' or not prefix_is_plain_target(prefix[:-1]):
            return 'inside an expression'
    if not awaited_operand_ends_statement(tokens, match, i + 1):
        return 'inside a larger expression'
    return None


def check_text(text):
    """[(line, reason)] for each co_await of the text that does not stand on its own."""
    toks = list(tokenize(text))
    tokens = [t for t, _ in toks]
    match = match_brackets(tokens)
    found = []
    for i, tok in enumerate(tokens):
        if tok == 'co_await':
            reason = place_of_await(tokens, match, i)
            if reason:
                found.append((toks[i][1], reason))
    return found


def check_tree(root, dirs):
    failures = 0
    for d in dirs:
        top = os.path.join(root, d)
        for here, subdirs, files in os.walk(top):
            subdirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(here, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                if 'co_await' not in text:
                    continue
                for line, reason in check_text(text):
                    print(f'{os.path.relpath(path, root)}:{line}: co_await {reason}; '
                          f'await it in a statement or an initialisation of its own')
                    failures += 1
    return failures


SAMPLES = [
    # (source, lines that must be reported)
    ('co_await f();\nauto x = co_await std::move(task);\nco_return co_await g(a, b);\n', []),
    ('const bool ok = co_await std::move(asking);\nif (!ok || !self)\n    co_return;\n', []),
    ('x.y = co_await a->b().c<int>(1);\nstd::pair<int, int> p = co_await h();\n', []),
    ('const auto [a, b] = co_await f();\nif (x) co_await f(); else co_await g();\n', []),
    ('connect(b, &B::c, this, [this]() -> QCoro::Task<> {\n    co_await f();\n});\n', []),
    ('auto t = [](Foo f) -> Task {\n  const int v = co_await f.get();\n  co_return v;\n};\n', []),
    ('// if (!co_await f() || x)\nauto s = "if (co_await f())";\n/* g(co_await h()) */\n', []),
    ('#define AWAIT(x) foo(co_await x)\nint a;\n', []),
    ('if (!co_await std::move(asking) || !self)\n    co_return;\n', [1]),
    ('if (co_await screen->onBackPressed()\n        && screen)\n    close();\n', [1]),
    ('ok = a &&\n     co_await f();\n', [2]),
    ('x = flag ? co_await f() : 0;\nwhile (co_await more()) {}\n', [1, 2]),
    ('if (const auto picked = co_await pick())\n    use(*picked);\n', [1]),
    ('co_return (co_await std::move(priced)).response;\nco_return rowsOf(co_await g());\n', [1, 2]),
    ('auto v = co_await f() + 1;\nresult.emplace(co_await std::move(t));\n', [1, 2]),
    ('std::unique_ptr<R> r(co_await get(q));\nT t{co_await f()};\nint a = 1, b = co_await f();\n',
     [1, 2, 3]),
    ('auto s = R"(x)"; if (x(\n\n  co_await y))\n  z();\n', [3]),
    ('co_await f(), g();\nn += co_await f();\n', [1, 2]),
]


def self_test():
    failed = 0
    for source, expected in SAMPLES:
        got = [line for line, _ in check_text(source)]
        if got != expected:
            print(f'checker sample failed: expected lines {expected}, got {got}:\n{source}')
            failed += 1
    if not failed:
        print(f'{len(SAMPLES)} samples as expected')
    return failed


def main(argv):
    if argv[1:] == ['--self-test']:
        return 1 if self_test() else 0
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    dirs = argv[2:] or [d for d in DEFAULT_DIRS if os.path.isdir(os.path.join(root, d))]
    failures = check_tree(root, dirs)
    if failures:
        print(f'{failures} co_await(s) not standing on their own')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
