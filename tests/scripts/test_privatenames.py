"""The checks that keep the layers' batched compilation from changing what a file means: a name
private to a file (anonymous namespace, static, a const variable, a using-declaration) belongs to
one file of its layer, no batch holds a file with a using-directive, and no name means one thing
in one file of a layer and another in another, wherever the batches fall; and every build folder
runs them before any layer compiles."""

import contextlib
import io
import os
import subprocess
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

    def write(self, root, files):
        """Writes the files under root."""
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)

    def batches_of(self, root, *batches):
        """Writes a batch of the files named in each list of batches, as CMake writes them;
        returns their folder."""
        unity = os.path.join(root, "build", "Unity")
        os.makedirs(unity)
        for index, order in enumerate(batches):
            with open(os.path.join(unity, "unity_%d_cxx.cxx" % index), "w", encoding="utf-8") as out:
                out.write("/* generated by CMake */\n\n" + "".join(
                    "#include \"%s\"\n\n" % os.path.join(root, path) for path in order))
        return unity

    def namesakes(self, root, layer="view"):
        found = privatenames.namesakes(privatenames.Tree(root), privatenames.layer_files(root, layer))
        return [(name, os.path.relpath(first, root), os.path.relpath(second, root))
                for name, first, second in found]

    def test_a_namesake_anywhere_in_a_layer_fails_the_check(self):
        # A helper private to one file that another file's calls of the public function would
        # pick, were the two compiled together: the check names both files, whether a batch
        # holds both, the batches keep them apart or every file compiles alone.
        header = "#pragma once\n\nclass QString;\n\nQString isolatedText(const QString &text);\n"
        files = {
            "library/gui/lib/isolatedtext.h": header,
            "view/keytreeviews.cpp": "#include \"keytreeviews.h\"\n\n"
                                     + anonymous("QString isolatedText(QString &&text) { return text; }"),
            "view/messagereaderview.cpp": "#include \"gui/lib/isolatedtext.h\"\n\n"
                                          "void Reader::title() { setTitle(isolatedText(subject())); }\n",
            "view/aaa.cpp": "int first() { return 1; }\n",
        }
        together = [["view/aaa.cpp", "view/keytreeviews.cpp", "view/messagereaderview.cpp"]]
        apart = [["view/aaa.cpp", "view/keytreeviews.cpp"], ["view/messagereaderview.cpp"]]
        for title, batches in [("in one batch", together), ("in two batches", apart),
                               ("each file alone", None)]:
            with self.subTest(title), tempfile.TemporaryDirectory() as root:
                self.write(root, files)
                folders = [self.batches_of(root, *batches)] if batches else []
                output = io.StringIO()
                with contextlib.redirect_stdout(output):
                    status = privatenames.main(["privatenames.py", "--batches", root] + folders)
                self.assertEqual(status, 1)
                report = output.getvalue()
                self.assertIn("'isolatedText' means one thing in view/keytreeviews.cpp and another in "
                              "view/messagereaderview.cpp", report)
                self.assertIn("view/keytreeviews.cpp:7", report)
                self.assertIn("library/gui/lib/isolatedtext.h:5", report)

    def test_a_name_private_to_two_files_is_told_once(self):
        files = {"view/a.cpp": anonymous("int count() { return 1; }"),
                 "view/b.cpp": anonymous("int count() { return 2; }")}
        with tempfile.TemporaryDirectory() as root:
            self.write(root, files)
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = privatenames.main(["privatenames.py", root])
        self.assertEqual(status, 1)
        self.assertEqual(output.getvalue().count("'count'"), 1)

    def test_namesakes_of_one_meaning_share_a_layer(self):
        cases = [
            ("one using-declaration from one place",
             {"view/a.cpp": "using logevent::Record;\nint a(Record r);\n",
              "view/b.cpp": "using ::logevent::Record;\nint b(Record r);\n"}),
            ("a using-declaration of the function its namespace defines",
             {"view/a.cpp": "using logevent::addKey;\n",
              "view/b.cpp": "namespace logevent {\n\nvoid addKey(int key) {}\n\n}  // namespace logevent\n"}),
            ("one public function from a shared header, defined in one file",
             {"view/text.h": "#pragma once\nQString isolatedText(const QString &text);\n"
                             "QString isolatedText(const QString &text, int width);\n",
              "view/a.cpp": "#include \"text.h\"\n\nQString isolatedText(const QString &text) {\n"
                            "  return text;\n}\n",
              "view/b.cpp": "#include \"text.h\"\n\nvoid Window::title() { isolatedText(name()); }\n"}),
            ("member functions of one name",
             {"view/a.cpp": "QString Reader::text() const { return m_text; }\n",
              "view/b.cpp": "QString Writer::text() const { return m_text; }\n"
                            "Writer::~Writer() = default;\n"}),
            ("public names of different namespaces",
             {"view/a.cpp": "namespace Requests {\n\nint select() { return 1; }\n\n}  // namespace Requests\n",
              "view/b.cpp": "namespace Replies {\n\nint select() { return 2; }\n\n}  // namespace Replies\n"}),
            ("operators of different types",
             {"view/a.cpp": "bool operator==(const Row &a, const Row &b) { return a.id == b.id; }\n",
              "view/b.cpp": "bool operator==(const Cell &a, const Cell &b) { return a.id == b.id; }\n"}),
            ("a private name and a namesake of another layer",
             {"view/a.cpp": anonymous("int count() { return 1; }"),
              "wizard/b.cpp": "int count() { return 2; }\n"}),
        ]
        for title, files in cases:
            with self.subTest(title), tempfile.TemporaryDirectory() as root:
                self.write(root, files)
                self.assertEqual(self.namesakes(root), [])

    def test_namesakes_that_change_meaning(self):
        header = "#pragma once\nnamespace Rows {\nint count(const Row &row);\n}  // namespace Rows\n"
        cases = [
            ("a private constant and a header's one", "Width",
             {"view/sizes.h": "#pragma once\nconstexpr int Width = 3;\n",
              "view/a.cpp": anonymous("const int Width = 4;"),
              "view/b.cpp": "#include \"sizes.h\"\n"}),
            ("a private constant and one of a header's namespace", "MimeType",
             {"view/records.h": "#pragma once\nnamespace Records {\nconstexpr const char *MimeType = \"a\";\n}\n",
              "view/a.cpp": anonymous("const char *const MimeType = \"a\";"),
              "view/b.cpp": "#include \"records.h\"\n"}),
            ("a private type and a public one", "Row",
             {"view/a.cpp": anonymous("struct Row {", "  int id;", "};"),
              "view/b.cpp": "class Row {\npublic:\n  int id;\n};\n"}),
            ("overloads of a public function declared in two places", "count",
             {"view/rows.h": header,
              "view/a.cpp": "#include \"rows.h\"\n",
              "view/b.cpp": "namespace Rows {\n\nint count(long rows) { return 0; }\n\n}  // namespace Rows\n"}),
            ("a using-declaration and a private function", "parseMessage",
             {"view/a.cpp": "using logevent::parseMessage;\n",
              "view/b.cpp": "static bool parseMessage(const char *text) { return text; }\n"}),
            ("a private function in a named namespace and a public one", "count",
             {"view/rows.h": header,
              "view/a.cpp": "namespace Rows {\nnamespace {\nint count(int rows) { return rows; }\n}\n}\n",
              "view/b.cpp": "#include \"rows.h\"\n"}),
            ("files of one layer in folders of their own", "Row",
             {"view/a.cpp": anonymous("struct Row {", "  int id;", "};"),
              "view/sub/b.cpp": "class Row {\npublic:\n  int id;\n};\n"}),
        ]
        for title, name, files in cases:
            with self.subTest(title), tempfile.TemporaryDirectory() as root:
                self.write(root, files)
                second = [path for path in files if path.endswith(".cpp")][1]
                self.assertEqual(self.namesakes(root), [(name, "view/a.cpp", second)])

    def test_this_tree_keeps_the_rules(self):
        # Whatever a build folder ran: a namesake in the tree fails here too.
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        self.assertEqual(privatenames.clashes(root), [])
        tree = privatenames.Tree(root)
        for layer in privatenames.LAYERS:
            with self.subTest(layer):
                self.assertEqual(privatenames.namesakes(tree, privatenames.layer_files(root, layer)), [])

    @unittest.skipUnless(os.environ.get("CLIENT_BUILD_DIR"), "ctest gives the build folder")
    def test_the_build_checks_the_layers_before_they_compile(self):
        # The build folder ctest runs in (build/ with the batches, build-edit/ without): every
        # compilation of a layer's file waits for the check, and the check reads the whole tree.
        build = os.environ["CLIENT_BUILD_DIR"]
        ninja = os.environ.get("CLIENT_NINJA", "ninja")
        root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))

        def ninja_tool(*arguments):
            return subprocess.run([ninja, "-C", build, "-t"] + list(arguments), check=True,
                                  capture_output=True, text=True).stdout.splitlines()

        def order_inputs(nodes):
            """{node: the check's step and the order-only phonies among its inputs}: what CMake
            orders a target's compilations after."""
            found, node = {}, None
            for line in ninja_tool("query", *nodes):
                if not line.startswith(" "):
                    node = line.rstrip(":")
                    found[node], inputs = [], True
                elif line.startswith("  outputs:"):
                    inputs = False
                elif inputs and not line.startswith("  input:"):
                    name = line.strip().lstrip("|").strip()
                    if name.startswith(("batchrules", "cmake_object_order_depends_target_")):
                        found[node].append(name)
            return found

        def wait_for_check(targets):
            """Those of the targets whose compilation waits for the check's step."""
            graph, pending = {}, set(targets)
            while pending:
                graph.update(order_inputs(sorted(pending)))
                pending = {name for inputs in graph.values() for name in inputs} - set(graph)

            def reaches(node, seen):
                seen.add(node)
                return node == "batchrules.stamp" or any(
                    reaches(name, seen) for name in graph.get(node, []) if name not in seen)

            return {target for target in targets if reaches(target, set())}

        objects = {}  # a layer's target: one of its objects
        for line in ninja_tool("targets", "all"):
            path = line.split(":")[0]
            for layer in privatenames.LAYERS:
                prefix = layer + "/CMakeFiles/"
                if path.startswith(prefix) and path.endswith(".o"):
                    objects.setdefault(path[len(prefix):].split("/")[0], path)
        self.assertTrue({"core.dir", "gui.dir", "view.dir", "application.dir"} <= set(objects), objects)
        waiting = wait_for_check(objects.values())
        self.assertEqual(sorted(path for path in objects.values() if path not in waiting), [])
        check = [line for line in ninja_tool("commands", "batchrules") if "privatenames.py" in line]
        self.assertTrue(check and all("--batches " + root in line for line in check), check)


if __name__ == "__main__":
    unittest.main()
