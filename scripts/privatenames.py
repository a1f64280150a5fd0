#!/usr/bin/env python3
"""Checks the rules that keep the layers' batched compilation from changing what a file means.

The layers' files compile in batches (unity builds, CMakeLists.txt): every file of a batch is
read into one translation unit, and what one file declares at namespace scope reaches the files
after it in its batch.

1. A name private to a file is unique within its layer: a call in one file could otherwise pick
   another file's function of that name, or a name could mean another file's constant. Private
   are the names declared at namespace scope inside an anonymous namespace, those declared
   static, the const variables (const objects, not pointers to const, and constexpr ones) that
   are not extern or inline, and the names a using-declaration ("using logevent::Record;")
   brings in. The batches change as files come and go, so the rule is kept over the whole
   layer: each private name belongs to one file of it. Two files may bring in the same name
   from the same place, which means one thing in either.
2. A file with a using-directive at namespace scope ("using namespace Bits;", in any namespace,
   an anonymous one too) compiles alone, so that the directive reaches no other file: CMake
   keeps it out of the batches, asking this script which files have one.
3. No name means one thing in one file of a layer and another in another: every name a file
   sees at namespace scope (those it declares, private or not, and those of the project headers
   it includes: functions and their overloads, types, variables, using-declarations) is held
   against every such name of every other file of its layer, whatever batch either compiles in.
   A helper "isolatedText(QString &&)" private to one file would otherwise be picked by the
   calls of the public "isolatedText" in a file after it, as soon as the batches put the two
   together: adding or removing a file moves the boundaries of every batch after it, so the
   rule is kept over the whole layer, as rule 1 is. Two files may see one name with different
   meanings only where each is the same entity (a using-declaration of a function its
   namespace declares; the declarations of one public function from a shared header) or the
   names stand in different namespaces and neither is private. Member functions are not at
   namespace scope, and operators are found through their operands' types: neither counts.

Comments, string literals and preprocessor lines are read as nothing; the bodies of functions
and classes are skipped whole, however they are laid out.

  privatenames.py [ROOT]                checks rules 1 and 3 over the layers under ROOT (default:
                                        this tree); exit 1 on a clash
  privatenames.py --alone FILE...       prints those of the files that must compile alone, one a
                                        line (CMake's configure step asks this)
  privatenames.py --batches ROOT [UNITY-FOLDER...]
                                        checks rules 1 and 3 over the layers under ROOT, and
                                        rule 2 over each batch in the folders (CMake's Unity/
                                        folders of the layer targets; none where the files
                                        compile alone); exit 1 on any (the build step that runs
                                        in every build folder before the layers compile)
"""

import glob
import os
import re
import sys
from collections import defaultdict

# The folders whose files compile in batches, as CMakeLists.txt lists their targets.
LAYERS = ["library/core", "library/network", "library/gui", "model", "dialog", "editor", "wizard",
          "view", "manager", "application"]

# A statement that declares no name of its own.
NOT_DECLARATION = re.compile(r"(return|if|for|while|switch|case|default|else|do|public|private|"
                             r"protected|namespace|typedef|friend|static_assert|extern\s*\"\")\b")
TYPE = re.compile(r"(?:struct|class|union|enum(?: class| struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)")
ALIAS = re.compile(r"using\s+(\w+)\s*=")
USING_DECLARATION = re.compile(
    r"using\s+(?:typename\s+)?((?:::)?(?:\w+\s*::\s*)+(\w+|operator\s*\S+))$")
USING_DIRECTIVE = re.compile(r"using\s+namespace\b")
# A macro called at namespace scope ("Q_DECLARE_METATYPE(User)"), with or without a semicolon.
MACRO = re.compile(r"[A-Z][A-Z0-9_]*\s*\(")
NAMESPACE = re.compile(r"(?:inline\s+)?namespace(?:\s+([\w:]+))?(?:\s*\[\[[^\]]*\]\])?$")
LINKAGE = re.compile(r"extern\s*\"\"$")
# The name a function definition or declaration gives: the identifier (or operator) before the
# first parenthesis, unless a class qualifies it ("Row::text(" defines a member of Row).
FUNCTION = re.compile(r"(?<![\w:~])(operator\s*[^\s(]+|[A-Za-z_]\w*)\s*\(")
# The name a variable gives: the identifier before its initializer, array bounds or end.
VARIABLE = re.compile(r"(?<![\w:])([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:=|\{|;|$)")
ATTRIBUTE = re.compile(r"^\[\[[^\]]*\]\]\s*")
MACRO_LINE = re.compile(r"[A-Z][A-Z0-9_]*[ \t]*\([^\n;{}]*\)[ \t]*(?=\n)")
# A constructor's initializer list that has come to a member's name: a brace there opens the
# member's initializer, not the body.
MEMBER_INITIALIZER = re.compile(r"\)[^()]*[^:]:(?!:).*[\w>]\s*$")
KEYWORDS = {"enum", "struct", "class", "union", "const", "constexpr", "static", "inline",
            "operator", "auto", "void", "int", "char", "bool"}


# What reads as nothing: a preprocessor line (with its continuations), a comment, a literal;
# each starts with one of the characters of the lookahead, which spares trying the rest elsewhere.
LEXEME = re.compile(r"""(?=[ \t\#/"'R])(?:
    (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))
  | (?P<raw>(?<!\w)R"(?P<delimiter>[^()\\\s]{0,16})\(.*?\)(?P=delimiter)")
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<character>(?<!\w)'(?:\\.|[^'\\\n])*'))
""", re.M | re.S | re.X)


def blanked(text):
    """The text with its comments, the contents of its string and character literals and its
    preprocessor lines made blanks, lines kept where they were. A literal keeps its quotes."""
    def blank(found):
        lines = "\n" * found.group(0).count("\n")
        if found.group("string") or found.group("raw"):
            return '""' + lines
        if found.group("character"):
            return "''" + lines
        return " " + lines
    return LEXEME.sub(blank, text)


def skip_template_head(text):
    """The text after a leading "template <...>", if it has one."""
    found = re.match(r"template\s*<", text)
    if not found:
        return text
    depth, index = 1, found.end()
    while index < len(text) and depth:
        if text[index] == "<":
            depth += 1
        elif text[index] == ">":
            depth -= 1
        elif text[index] == "(":
            close = text.find(")", index)
            index = close if close >= 0 else index
        index += 1
    return skip_template_head(text[index:].strip())


def without_template_arguments(text):
    """The text with what stands between angle brackets taken out."""
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"<[^<>]*>", "", text)
    return text


def declared_name(text):
    """The name a declaration (its text up to its end, a body shown as "{}") gives, or None."""
    text = ATTRIBUTE.sub("", text.strip())
    text = skip_template_head(text)
    text = ATTRIBUTE.sub("", text)
    if not text or text[0] in "}{)," or NOT_DECLARATION.match(text) or MACRO.match(text):
        return None
    for pattern in (TYPE, ALIAS):
        found = pattern.match(text)
        if found:
            return found.group(1)
    parenthesis = text.find("(")
    equals = text.find("=")
    if parenthesis >= 0 and (equals < 0 or parenthesis < equals):
        found = FUNCTION.search(text[:parenthesis + 1])
        return re.sub(r"\s+", "", found.group(1)) if found else None
    found = VARIABLE.search(text)
    return found.group(1) if found else None


def is_function(text):
    """Whether a declaration declares a function (its name stands before a parenthesis that
    comes before any initializer)."""
    text = skip_template_head(ATTRIBUTE.sub("", text.strip()))
    parenthesis = text.find("(")
    equals = text.find("=")
    brace = text.find("{")
    return parenthesis >= 0 and (equals < 0 or parenthesis < equals) and (
        brace < 0 or parenthesis < brace)


def internal_constant(text, name):
    """Whether a variable declaration gives its name internal linkage by being const: a const
    object (not a pointer or reference to const) or a constexpr one, neither extern nor
    inline."""
    specifiers = without_template_arguments(text[:text.find(name)] if name in text else text)
    words = set(re.findall(r"\w+", specifiers))
    if "extern" in words or "inline" in words:
        return False
    if "constexpr" in words:
        return True
    cut = max(specifiers.rfind("*"), specifiers.rfind("&"))
    if specifiers.rfind("&") > specifiers.rfind("*"):
        return False
    return re.search(r"\bconst\b", specifiers[cut + 1:]) is not None


DELIMITER = re.compile(r"[;{}]")
BRACE = re.compile(r"[{}]")


class Declaration:
    """A name that a source file declares at namespace scope.

    name: the name as the file's code calls it; scope: the named namespaces around it ("" at
    file scope, "Requests" or "Requests::Rows" inside them); private: whether the name has
    internal linkage (or is brought in by a using-declaration, which is read as private by rule
    1); used: the entity a using-declaration names ("logevent::Record"), or None; kind:
    "function", "type", "variable" or "using"; line: where it stands."""

    __slots__ = ("name", "scope", "private", "used", "kind", "line")

    def __init__(self, name, scope, private, used, kind, line):
        self.name, self.scope, self.private, self.used = name, scope, private, used
        self.kind, self.line = kind, line

    def qualified(self):
        return self.scope + "::" + self.name if self.scope else self.name


def declarations(text):
    """What a source file declares at namespace scope: ([Declaration], [line of each
    using-directive])."""
    text = blanked(text)
    found = []
    directives = []
    scopes = []  # each open namespace: (anonymous, its name)

    def line_of(index):
        return text.count("\n", 0, index) + 1

    def scope():
        return "::".join(name for anonymous, name in scopes if name)

    def declaration(whole, body, line):
        whole = " ".join(whole.split())
        if not whole:
            return
        if USING_DIRECTIVE.match(whole):
            directives.append(line)
            return
        used = USING_DECLARATION.match(whole)
        if used:
            name = re.sub(r"\s+", "", used.group(2))
            found.append(Declaration(name, scope(), True, re.sub(r"\s+", "", used.group(1)).lstrip(":"),
                                     "using", line))
            return
        name = declared_name(whole + ("" if body else ";"))
        if not name or name in KEYWORDS:
            return
        head = skip_template_head(ATTRIBUTE.sub("", whole))
        words = re.findall(r"\w+", without_template_arguments(head.split("(")[0].split("=")[0]))
        function = is_function(whole)
        kind = "type" if TYPE.match(head) or ALIAS.match(head) else \
            "function" if function else "variable"
        private = False
        if any(anonymous for anonymous, _ in scopes) or "static" in words[:-1]:
            private = True
        elif not function and kind != "type" and internal_constant(head, name):
            private = True
        elif function and not body and words and words[0] in ("const", "constexpr") and \
                internal_constant(head.split("(")[0], name):
            # "const QString Title(...);": a constant initialized in parentheses.
            private, kind = True, "variable"
        found.append(Declaration(name, scope(), private, None, kind, line))

    def closing_brace(index):
        """The index just after the brace that closes the one opened before index."""
        depth = 1
        for brace in BRACE.finditer(text, index):
            depth += 1 if brace.group(0) == "{" else -1
            if depth == 0:
                return brace.end()
        return len(text)

    statement = ""  # the declaration read so far, each body in it as "{}"
    start = -1  # where it starts
    index = 0
    while True:
        match = DELIMITER.search(text, index)
        end = match.start() if match else len(text)
        piece = text[index:end]
        if start < 0 and piece.strip():
            start = index + len(piece) - len(piece.lstrip())
            # A macro called on a line of its own, without a semicolon, declares nothing.
            macro = MACRO_LINE.match(text, start)
            if macro:
                index, start = macro.end(), -1
                continue
        statement += piece
        if not match:
            break
        index = match.end()
        char = match.group(0)
        if char == ";":
            declaration(statement, False, line_of(start))
            statement, start = "", -1
        elif char == "}":
            if scopes:
                scopes.pop()
            statement, start = "", -1
        else:
            head = " ".join(statement.split())
            opened = NAMESPACE.match(head)
            if opened or LINKAGE.match(head):
                scopes.append((opened is not None and not opened.group(1),
                               opened.group(1) if opened else ""))
                statement, start = "", -1
                continue
            index = closing_brace(index)
            if is_function(head) and MEMBER_INITIALIZER.search(head):
                # "Row::Row() : m_cells{0} {": a member's braces, before the body.
                statement += "{}"
            elif start < 0:
                statement = ""
            elif is_function(head) and not head.endswith("="):
                # A function's body ends its declaration; a class's, an enumeration's or an
                # initializer's goes on to its semicolon.
                declaration(statement, True, line_of(start))
                statement, start = "", -1
            else:
                statement += "{}"
    return found, directives


def scan(text):
    """What a source file declares at namespace scope that rule 1 keeps to the file:
    ([(name, meaning, line)], [line of each using-directive]). The meaning is the entity a
    using-declaration names ("logevent::Record") and None for a name the file declares itself."""
    found, directives = declarations(text)
    return [(each.name, each.used, each.line) for each in found if each.private], directives


def private_names(text):
    """The names a source file keeps to itself (rule 1)."""
    return {name for name, _, _ in scan(text)[0]}


def using_directives(text):
    """The lines of a source file's using-directives at namespace scope (rule 2)."""
    return scan(text)[1]


def layer_files(root, layer):
    """The source files of a layer, in the order of their paths."""
    found = []
    for directory, _, files in sorted(os.walk(os.path.join(root, layer))):
        found.extend(os.path.join(directory, name) for name in sorted(files)
                     if name.endswith(".cpp"))
    return found


def clashes(root, layers=LAYERS):
    """(layer, name, files) for each private name that two files or more of a layer give, but
    for a name that each of them brings in from the same place."""
    found = []
    for layer in layers:
        owners = defaultdict(dict)
        for path in layer_files(root, layer):
            with open(path, encoding="utf-8") as source:
                for private, meaning, _ in scan(source.read())[0]:
                    owners[private].setdefault(os.path.relpath(path, root), set()).add(meaning)
        for private, files in sorted(owners.items()):
            meanings = set().union(*files.values())
            if len(files) > 1 and (len(meanings) > 1 or None in meanings):
                found.append((layer, private, sorted(files)))
    return found


def must_compile_alone(paths):
    """Those of the files that hold a using-directive at namespace scope."""
    alone = []
    for path in paths:
        with open(path, encoding="utf-8") as source:
            if using_directives(source.read()):
                alone.append(path)
    return alone


BATCH_INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)


def batched_directives(folders):
    """(batch, file, line) for each file with a using-directive that a batch in the folders
    holds."""
    found = []
    for folder in folders:
        for batch in sorted(glob.glob(os.path.join(folder, "unity_*.cxx"))):
            with open(batch, encoding="utf-8") as unity:
                included = BATCH_INCLUDE.findall(unity.read())
            for path in included:
                if not os.path.isfile(path):
                    continue
                with open(path, encoding="utf-8") as source:
                    lines = using_directives(source.read())
                if lines:
                    found.append((batch, path, lines[0]))
    return found


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
# Operators are found through their operands' types: two files' operators of one symbol for
# different types mean what they meant alone.
OPERATOR = re.compile(r"operator\W")


class Tree:
    """The project's sources under a root, read once each: what each declares at namespace
    scope, and what each sees (its own names and those of the project headers it includes,
    directly or through others)."""

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self._declared = {}
        self._includes = {}
        self._seen = {}

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def _read(self, path):
        if path not in self._declared:
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            self._declared[path] = declarations(text)[0]
            folders = [os.path.dirname(path), self.root, os.path.join(self.root, "library")]
            included = []
            for name in INCLUDE.findall(text):
                for folder in folders:
                    candidate = os.path.normpath(os.path.join(folder, name))
                    if os.path.isfile(candidate):
                        included.append(candidate)
                        break
            self._includes[path] = included
        return self._declared[path]

    def headers(self, path):
        """The project headers a file includes, directly or through others."""
        self._read(path)
        found, pending = [], list(self._includes[path])
        while pending:
            header = pending.pop(0)
            if header in found or header == path:
                continue
            found.append(header)
            self._read(header)
            pending.extend(self._includes[header])
        return found

    def seen(self, path):
        """{name: {meaning: where}} of what a file sees at namespace scope. A meaning is
        ("private", owner, name) for a name with internal linkage, ("using", entity) for a
        using-declaration, ("function", name, declared in) for a function of the program, and
        ("entity", name) for a type or variable of it, each name qualified by its namespaces;
        where is "path:line"."""
        path = os.path.abspath(path)
        if path in self._seen:
            return self._seen[path]
        headers = self.headers(path)
        declared_in = {}  # a function the headers declare: the first header that does
        for header in headers:
            for each in self._read(header):
                if each.kind == "function" and not each.private:
                    declared_in.setdefault(each.qualified(), header)
        names = defaultdict(dict)
        for owner in [path] + headers:
            for each in self._read(owner):
                if OPERATOR.match(each.name) and not each.private:
                    continue
                if each.used:
                    meaning = ("using", each.used)
                elif each.private:
                    meaning = ("private", self.relative(owner), each.qualified())
                elif each.kind == "function":
                    meaning = ("function", each.qualified(),
                               self.relative(declared_in.get(each.qualified(), owner)))
                else:
                    meaning = ("entity", each.qualified())
                names[each.name].setdefault(meaning, "%s:%d" % (self.relative(owner), each.line))
        self._seen[path] = names
        return names


def entity(meaning):
    """The qualified name of what a meaning names outside any one file, or None."""
    return None if meaning[0] == "private" else meaning[1]


def harmless(meaning, others):
    """Whether a file that sees others (the meanings of one name) and comes to see meaning too
    still means what it meant: meaning is one of the program's entities, and each of the
    others is another namespace's or the same entity (a using-declaration of it, or the same
    function declared in the same header)."""
    if meaning[0] == "private":
        return False
    for other in others:
        if other[0] == "private":
            return False
        if entity(other) != entity(meaning):
            continue
        if meaning[0] == "using" or other[0] == "using":
            continue
        if meaning != other:
            return False
    return True


def differ(mine, theirs):
    """Whether two files that see one name, the one with the meanings mine and the other with
    theirs, would mean another thing by it compiled together."""
    return not (all(harmless(meaning, theirs) for meaning in mine - theirs) and
                all(harmless(meaning, mine) for meaning in theirs - mine))


def namesakes(tree, paths):
    """(name, path, path) for each name that two of the files see with meanings that differ:
    compiled together, either file would see the other's meanings too. The files of one layer
    are held against each other all at once: files that see a name alike are read as one."""
    found = []
    alike = defaultdict(dict)  # name: {the meanings a file sees of it: the first such file}
    for path in paths:
        for name, meanings in tree.seen(path).items():
            alike[name].setdefault(frozenset(meanings), path)
    for name, files in sorted(alike.items()):
        views = list(files)
        for index, mine in enumerate(views):
            for theirs in views[index + 1:]:
                if differ(mine, theirs):
                    found.append((name, files[mine], files[theirs]))
    return found


def described(meaning):
    if meaning[0] == "private":
        return "%s, private to %s" % (meaning[2], meaning[1])
    if meaning[0] == "using":
        return "a using-declaration of " + meaning[1]
    if meaning[0] == "function":
        return "the function %s declared in %s" % (meaning[1], meaning[2])
    return meaning[1]


def check_namesakes(root, layers=LAYERS, told=()):
    """Rule 3 over the layers under root, but for the (layer, name) pairs told already."""
    tree = Tree(root)
    found = []
    for layer in layers:
        for name, first, second in namesakes(tree, layer_files(root, layer)):
            if (layer, name) in told:
                continue
            found.append((name, first, second))
            print("privatenames: '%s' means one thing in %s and another in %s, two files of %s, "
                  "which any batch may put together:"
                  % (name, tree.relative(first), tree.relative(second), layer))
            for path in (first, second):
                for meaning, where in sorted(tree.seen(path)[name].items(), key=lambda x: x[1]):
                    print("privatenames:   %s sees %s: %s" % (tree.relative(path), where,
                                                              described(meaning)))
    if found:
        print("privatenames: give the file's own one a name of its own, or share one "
              "declaration in a header")
        return 1
    print("privatenames: no name means one thing in one file of a layer and another in another")
    return 0


def check_clashes(found):
    for layer, name, paths in found:
        print("privatenames: %s: '%s' is private to %d files: %s"
              % (layer, name, len(paths), ", ".join(paths)))
    if found:
        print("privatenames: give each its own name, or share one definition in a header")
        return 1
    print("privatenames: every private name of a layer belongs to one file")
    return 0


def check_layers(root):
    """Rules 1 and 3 over the layers under root: 1 on a clash. A name private to two files is
    told once, by rule 1."""
    found = clashes(root)
    return max(check_clashes(found),
               check_namesakes(root, told={(layer, name) for layer, name, _ in found}))


def check_batches(folders):
    found = batched_directives(folders)
    for batch, path, line in found:
        print("privatenames: %s:%d: a using-directive, and the file compiles in the batch %s"
              % (path, line, batch))
    if found:
        print("privatenames: a file with a using-directive compiles alone: configure the build "
              "folder again (cmake BUILD-FOLDER) to take it out of its batch, or qualify the names")
        return 1
    return 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    if len(argv) > 1 and argv[1] == "--alone":
        for path in must_compile_alone(argv[2:]):
            print(path)
        return 0
    if len(argv) > 2 and argv[1] == "--batches":
        return max(check_layers(argv[2]), check_batches(argv[3:]))
    return check_layers(argv[1] if len(argv) > 1 else os.path.join(here, ".."))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
