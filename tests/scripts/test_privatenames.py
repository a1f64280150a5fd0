"""The check that keeps the layers' batched compilation from changing what a file means: a name
private to a file (anonymous namespace or static) belongs to one file of its layer."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))

import privatenames  # noqa: E402


def anonymous(*lines):
    return "#include \"x.h\"\n\nnamespace {\n\n" + "\n".join(lines) + "\n\n}  // namespace\n"


class PrivateNamesTest(unittest.TestCase):
    def test_names_a_file_keeps_to_itself(self):
        reader = ["template <class Reader>", "bool isUnusable(const Reader &reader) {",
                  "  return reader.dead();", "}"]
        types = ["enum class Kind : char { Break = 'w' };", "struct Row {", "  int a;", "};",
                 "using Rows = std::vector<Row>;"]
        member = ["struct Row {", "  int size() const;", "};",
                  "int Row::size() const { return 1; }"]
        named = ("namespace Requests {\n\nint select() { return 1; }\n\n"
                 "}  // namespace Requests\n\nvoid Window::me() {}\n")
        nested = ("namespace Requests {\n\nnamespace {\n\n"
                  "const char *const EqualsTemplate = \"%1% = %2%\";\n\n}  // namespace\n\n"
                  "int select() { return 1; }\n\n}  // namespace Requests\n")
        cases = [
            ("function", anonymous("std::uint32_t me() { return registry()->userId(); }"),
             {"me"}),
            ("template function", anonymous(*reader), {"isUnusable"}),
            ("constant", anonymous("constexpr std::uint32_t UnopenedMark = 0x1;"),
             {"UnopenedMark"}),
            ("array with an attribute",
             anonymous("[[maybe_unused]] const char *const Keys[] = {", "    \"A\"};"), {"Keys"}),
            ("pointer constant", anonymous("const char *const Logo = \":icons/logo.png\";"),
             {"Logo"}),
            ("types and alias", anonymous(*types), {"Kind", "Row", "Rows"}),
            ("operator", anonymous("bool operator<(const Row &a, const Row &b) { return true; }"),
             {"operator<"}),
            ("static outside", "static int counter = 0;\nstatic void bump() { ++counter; }\n",
             {"counter", "bump"}),
            ("members and named namespaces are not private", named, set()),
            ("an anonymous namespace inside a named one", nested, {"EqualsTemplate"}),
            ("a private class's members", anonymous(*member), {"Row"}),
            ("directives declare nothing",
             anonymous("using namespace Bits;", "template <class T>", "T zero() { return T(); }"),
             {"zero"}),
            ("indented lines and statements are no declarations",
             anonymous("int twice(int x) {", "  const int y = x * 2;", "  return y;", "}"),
             {"twice"}),
        ]
        for title, text, expected in cases:
            with self.subTest(title):
                self.assertEqual(privatenames.private_names(text), expected)

    def test_a_name_two_files_of_one_layer_keep_clashes(self):
        with tempfile.TemporaryDirectory() as root:
            files = {
                "view/a.cpp": anonymous("std::uint32_t me() { return 1; }", "const int Width = 3;"),
                "view/b.cpp": anonymous("std::uint32_t me(int) { return 2; }"),
                "view/sub/c.cpp": "static const int Width = 4;\n",
                "wizard/d.cpp": anonymous("std::uint32_t me() { return 3; }"),
                "view/e.h": anonymous("int shared() { return 0; }"),
                "view/f.cpp": anonymous("int shared() { return 0; }"),
            }
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            found = privatenames.clashes(root, ["view", "wizard"])
        self.assertEqual(found, [("view", "Width", ["view/a.cpp", "view/sub/c.cpp"]),
                                 ("view", "me", ["view/a.cpp", "view/b.cpp"])])

    def test_this_tree_keeps_the_rule(self):
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        self.assertEqual(privatenames.clashes(root), [])


if __name__ == "__main__":
    unittest.main()
