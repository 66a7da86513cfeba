/*
 * Checks how Qor_XmlTools loads and saves an object as an XML file, and how Qor_XmlHelper reads
 * properties and text from libxml2 nodes. A small Note class supplies the two node conversions;
 * toXmlFile and fromXmlFile are called on it with real files in /tmp. Failures are read in two
 * ways: the call returns false, and the shared last-error value of Qor_Object tells why. Because
 * that value outlives a call, loops that expect the same code again reset it first.
 */
#include "common/ObjectModel/Qor_XmlTools.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Runtime/Qor_Object.h"
#include "common/ObjectModel/Qor_XmlHelper.h"

namespace {

// Keeps the text of an element named "note".
class Note : public Qor_XmlTools {
public:
    std::string text;
    // Returns a new node that belongs to no document yet. The text is added as raw characters, so
    // "<" and "&" need no escaping here; libxml2 escapes them when the tree is written out.
    xmlNode* toXmlNode() const override {
        xmlNode* node = xmlNewNode(nullptr, Qor_XmlHelper::XML2CAST("note"));
        xmlNodeAddContent(node, Qor_XmlHelper::XML2CAST(text.c_str()));
        return node;
    }
    bool fromXmlNode(const xmlNode* node) override {
        // The name is checked before text is touched, so a refused element leaves the object as it
        // was. The error set here is not the one a caller of fromXmlFile sees: that ends as an
        // invalid file format.
        if (xmlStrcmp(node->name, Qor_XmlHelper::XML2CAST("note")) != 0) {
            Qor_Object::setErrorD(Qor_Error_InvalidArgument, "not a note");
            return false;
        }
        // The holder returned by GET_XML_CONTENT lives until the end of this statement, long
        // enough for the characters to be copied into the string.
        text = Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_CONTENT(node).get());
        return true;
    }
};

// A file in /tmp that exists as long as the object does and is removed by the destructor.
class TempFile {
public:
    explicit TempFile(const std::string& content = std::string()) {
        char pattern[] = "/tmp/qor_xml_XXXXXX";
        // mkstemp creates the file and writes the final name into pattern. Its descriptor is
        // closed at once because the content goes in through a stream opened by path.
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        path = pattern;
        // The unnamed stream is closed at the end of this statement, so the content is in the file
        // before the constructor returns.
        std::ofstream(path) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

}  // namespace

TEST(Qor_XmlTools, FileRoundTrip) {
    TempFile file;
    Note written;
    // Both characters are markup in XML, so the text survives only if it is escaped on writing and
    // turned back on reading.
    written.text = "a < b & c";
    ASSERT_TRUE(written.toXmlFile(file.path));
    Note read;
    ASSERT_TRUE(read.fromXmlFile(file.path));
    EXPECT_EQ(read.text, written.text);
}

TEST(Qor_XmlTools, UnreadableFilesFailWithAnError) {
    Note note;
    note.text = "kept";
    EXPECT_FALSE(note.fromXmlFile("/nonexistent/qor/note.xml"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);

    // An empty file, an unclosed element, plain text and mismatched tags are all files that exist
    // but do not parse, which gives another error than the missing file above.
    for (const char* content : {"", "<note>unterminated", "not xml at all", "<a></b>"}) {
        TempFile file(content);
        // Each round expects the same code, so without this reset a round that raised nothing
        // would pass on the error left by the one before.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(note.fromXmlFile(file.path)) << content;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidFileFormat) << content;
    }
    // Well-formed, but refused by the object: the file is of the wrong format.
    TempFile other("<other>x</other>");
    EXPECT_FALSE(note.fromXmlFile(other.path));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidFileFormat);
    EXPECT_EQ(note.text, "kept");
    EXPECT_FALSE(note.toXmlFile("/nonexistent/qor/note.xml"));
}

// A show file must not be able to pull another local file into the show.
// Chosen where a file is expected: a pipe no one writes into (a read would wait on it for
// good), a folder, a device, and a sparse file past the bound, refused from its size.
TEST(Qor_XmlTools, WhatIsNoFileOrTooLargeIsRefusedAtOnce) {
    char pattern[] = "/tmp/qor_xml_dir_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(mkfifo((dir + "/pipe.xml").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "/folder.xml").c_str(), 0700), 0);
    std::ofstream(dir + "/big.xml") << "<note>x</note>";
    // Lengthens the file to one byte past the bound without writing the bytes between. The start
    // is still a valid note, so a reader that looked only at the first bytes would accept it.
    ASSERT_EQ(truncate((dir + "/big.xml").c_str(), off_t(Qor_XmlTools::MaxXmlFileBytes + 1)), 0);
    const struct {
        std::string path;
        Qor_ErrorCode error;
    } cases[] = {
        {dir + "/pipe.xml", Qor_Error_Qor_InvalidFileFormat},
        {dir + "/folder.xml", Qor_Error_Qor_InvalidFileFormat},
        {"/dev/zero", Qor_Error_Qor_InvalidFileFormat},
        {dir + "/big.xml", Qor_Error_OutOfBoundsParameter},
    };
    for (const auto& c : cases) {
        // A fresh note for each case, so "kept" shows that this very load left the object alone.
        Note note;
        note.text = "kept";
        EXPECT_FALSE(note.fromXmlFile(c.path)) << c.path;
        EXPECT_EQ(Qor_Object::getLastError(), c.error) << c.path;
        EXPECT_EQ(note.text, "kept");
    }
    // The entries have to go first, since rmdir removes a folder only when it is empty.
    for (const char* name : {"/pipe.xml", "/big.xml"}) std::remove((dir + name).c_str());
    rmdir((dir + "/folder.xml").c_str());
    rmdir(dir.c_str());
}

TEST(Qor_XmlTools, ExternalEntitiesAreNotExpanded) {
    TempFile secret("4242");
    TempFile file("<?xml version=\"1.0\"?><!DOCTYPE note [<!ENTITY e SYSTEM \"file://" +
                  secret.path + "\">]><note>x&e;y</note>");
    Note note;
    // The document still loads; the reference does not make it fail, its content is just not taken
    // in.
    ASSERT_TRUE(note.fromXmlFile(file.path));
    EXPECT_EQ(note.text.find("4242"), std::string::npos) << note.text;
}

TEST(Qor_XmlHelper, PropAndContent) {
    xmlNode* node = xmlNewNode(nullptr, Qor_XmlHelper::XML2CAST("day"));
    xmlNewProp(node, Qor_XmlHelper::XML2CAST("type"), Qor_XmlHelper::XML2CAST("coded"));
    EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_PROP(node, "type").get()),
                 "coded");
    // A missing property and a null node both give an empty holder, which tests as false. This
    // differs from an element without text, which gives a holder with an empty string.
    EXPECT_FALSE(Qor_XmlHelper::GET_XML_PROP(node, "missing"));
    EXPECT_FALSE(Qor_XmlHelper::GET_XML_PROP(nullptr, "type"));
    // No text yet: an empty text, not a missing one.
    Qor_XmlHelper::XmlText empty = Qor_XmlHelper::GET_XML_CONTENT(node);
    ASSERT_TRUE(empty);
    EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(empty.get()), "");
    xmlNodeAddContent(node, Qor_XmlHelper::XML2CAST("714"));
    EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_CONTENT(node).get()), "714");
    // The node was never attached to a document, so no xmlFreeDoc would release it.
    xmlFreeNode(node);
}

// The text below an element in document order, CDATA included; entity references are not
// expanded, so a document cannot multiply its size through nested entities.
TEST(Qor_XmlHelper, ContentGathersTextWithoutExpandingEntities) {
    const std::string text =
        "<!DOCTYPE n [<!ENTITY e \"secret\"><!ENTITY f \"&e;&e;\">]>"
        "<n>a<!--c-->b<![CDATA[<c>]]><i>d<j>e</j><k/></i>f&e;g&f;<?p x?>h</n>";
    // XML_PARSE_NOENT is not among the options, so libxml2 keeps &e; and &f; as reference nodes in
    // the tree instead of replacing them with their text.
    xmlDoc* doc = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr);
    const xmlNode* root = xmlDocGetRootElement(doc);
    // The pieces are a, b, the CDATA text <c>, d, e, f, g and h. The comment, the empty k element,
    // the processing instruction and both entity references add nothing.
    EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_CONTENT(root).get()),
                 "ab<c>defgh");
    // A text node may be passed as well as an element: the first child of the root is the text
    // before the comment, so just "a" comes back.
    EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_CONTENT(root->children).get()),
                 "a");
    xmlFreeDoc(doc);
}
