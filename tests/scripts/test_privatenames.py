"""The checks that keep the layers' batched compilation from changing what a file means: a name
private to a file (anonymous namespace, static, a const variable, a using-declaration) belongs to
one file of its layer, and no batch holds a file with a using-directive."""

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
            ("using-declarations at file scope",
             "using logevent::addKey;\nusing google::protobuf::Descriptor;\n"
             "namespace Requests {\nusing ::logevent::Record;\n}  // namespace Requests\n"
             "void Window::me() {\n  using logevent::parseMessage;\n}\n",
             {"addKey", "Descriptor", "Record"}),
            ("const variables outside an anonymous namespace",
             "const int Width = 3;\nconstexpr std::uint32_t Mark = 1;\n"
             "const char *const Logo = \":logo.png\";\n"
             "const QString Title(QStringLiteral(\"T\"));\n"
             "namespace Requests {\nconst std::map<int, int> Table = {\n    {1, 2}};\n"
             "}  // namespace Requests\n", {"Width", "Mark", "Logo", "Title", "Table"}),
            ("variables that other files can share are not private",
             "const char *Name = \"x\";\nextern const int Size;\ninline const int Depth = 2;\n"
             "int counter = 0;\nstd::vector<const char *> names;\n"
             "const Row &first(const Rows &rows);\n"
             "constexpr int twice(int x) { return 2 * x; }\nconst QString Row::Title = \"x\";\n",
             set()),
            ("short namespaces closed with a bare brace",
             "namespace Requests {\nint select() { return 1; }\n}\n"
             "namespace {\nconst int Width = 3;\n}\n"
             "namespace Rows {\nint count() { return 1; }\n}\n"
             "int open() { return 2; }\nvoid Window::me() {}\n", {"Width"}),
            ("declarations over several lines, a constructor and a macro between",
             anonymous("QString joined(const QString &a,", "              const QString &b) {",
                       "  return a + b;", "}", "Q_DECLARE_METATYPE(Row)",
                       "Row::Row(int size) : m_size{size}, m_cells{} {", "  if (size) {", "  }",
                       "}", "template <class T,", "          class U>",
                       "bool same(T, U) { return false; }",
                       "static_assert(sizeof(int) == 4, \"int\");", "enum class Shade {", "  Dark,",
                       "};", "auto shade = Shade::Dark;"),
             {"joined", "same", "Shade", "shade"}),
            ("comments and texts are not read",
             anonymous("// int commented() { return 0; }", "/* const int Hidden = 1;", "*/",
                       "const char *const Text = \"}; int quoted() {\";", "#define FAKE() {",
                       "const char Brace = '{';"), {"Text", "Brace"}),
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

    def test_a_name_brought_in_from_one_place_is_shared(self):
        with tempfile.TemporaryDirectory() as root:
            files = {
                "view/reply.cpp": "using logevent::Record;\nusing logevent::parseMessage;\n",
                "view/request.cpp": "using logevent::Record;\nusing ::logevent::parseMessage;\n",
                "view/other.cpp": "using audit::Record;\n",
                "view/own.cpp": anonymous("int parseMessage(int x) { return x; }"),
            }
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            found = privatenames.clashes(root, ["view"])
        self.assertEqual(found, [
            ("view", "Record", ["view/other.cpp", "view/reply.cpp", "view/request.cpp"]),
            ("view", "parseMessage", ["view/own.cpp", "view/reply.cpp", "view/request.cpp"])])

    def test_using_directives_at_namespace_scope(self):
        cases = [
            ("at file scope", "#include \"x.h\"\n\nusing namespace Bits;\n", [3]),
            ("in a named namespace", "namespace Rows {\nusing namespace Bits;\n}\n", [2]),
            ("in an anonymous one", anonymous("using namespace Bits;"), [5]),
            ("after a function", "int f() {\n  return 1;\n}\nusing namespace std::chrono;\n", [4]),
            ("in a function body", "int f() {\n  using namespace Bits;\n  return 1;\n}\n", []),
            ("in a class", "struct Row {\n  int f() {\n    using namespace Bits;\n  }\n};\n", []),
            ("in a comment or a text",
             "// using namespace Bits;\nconst char *Help = \"using namespace Bits;\";\n", []),
        ]
        for title, text, lines in cases:
            with self.subTest(title):
                self.assertEqual(privatenames.using_directives(text), lines)

    def test_no_batch_holds_a_file_with_a_using_directive(self):
        with tempfile.TemporaryDirectory() as root:
            sources = {"plain.cpp": "int f() { return 1; }\n",
                       "directive.cpp": "#include <x>\nusing namespace Bits;\n",
                       "alone.cpp": "namespace {\nusing namespace Bits;\n}\n"}
            for name, text in sources.items():
                with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                    out.write(text)
            unity = os.path.join(root, "Unity")
            os.mkdir(unity)
            batch = os.path.join(unity, "unity_0_cxx.cxx")
            with open(batch, "w", encoding="utf-8") as out:
                out.write("/* generated by CMake */\n\n#include \"%s\"\n\n#include \"%s\"\n"
                          % (os.path.join(root, "plain.cpp"), os.path.join(root, "directive.cpp")))
            self.assertEqual(privatenames.batched_directives([unity]),
                             [(batch, os.path.join(root, "directive.cpp"), 2)])
            self.assertEqual(privatenames.must_compile_alone(
                [os.path.join(root, name) for name in sorted(sources)]),
                [os.path.join(root, "alone.cpp"), os.path.join(root, "directive.cpp")])

    def test_this_tree_keeps_the_rule(self):
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        self.assertEqual(privatenames.clashes(root), [])


if __name__ == "__main__":
    unittest.main()
