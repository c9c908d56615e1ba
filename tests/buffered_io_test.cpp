// The buffered reader and writer over an in-memory file, so that every call
// they make to the file (sizes, order, failures) can be seen and arranged.
#include "io/buffered_reader.h"
#include "io/buffered_writer.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// A File held in memory. Reads hand out at most maxChunk bytes per call;
// each Write call is recorded and can be made to fail or to store less.
class MemoryFile : public File {
public:
    explicit MemoryFile(Bytes content = {}) : m_content(std::move(content)) {}

    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t left = m_content.size() - m_readPosition;
        const std::size_t count = std::min({size, left, maxChunk});
        std::copy_n(m_content.begin() + static_cast<std::ptrdiff_t>(m_readPosition), count, buffer);
        m_readPosition += count;
        return count;
    }

    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        writeSizes.push_back(size);
        const std::size_t call = writeSizes.size();  // 1-based
        if (call == failingWrite) throw FileError(FileError::hardIO, 1117, AbsolutePath());
        const std::size_t stored = call == shortWrite ? shortStores : size;
        written.insert(written.end(), data, data + stored);
        return stored;
    }

    void Close() override { ++closeCalls; }

    const std::string& AbsolutePath() const override { return m_path; }

    std::size_t maxChunk = static_cast<std::size_t>(-1);
    std::size_t failingWrite = 0;  // the Write call (from 1) that raises, 0 for none
    std::size_t shortWrite = 0;    // the Write call that stores only shortStores bytes
    std::size_t shortStores = 0;

    int closeCalls = 0;
    std::vector<std::size_t> writeSizes;
    Bytes written;

private:
    Bytes m_content;
    std::size_t m_readPosition = 0;
    std::string m_path = "C:\\out\\texture.mat";
};

// Byte i of the test files: a pattern that does not repeat within 256 bytes
// and differs between neighbouring blocks of 256.
std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + i / 256 + 1); }

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = PatternByte(i);
    return bytes;
}

std::uint16_t LittleEndian16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] + 256 * bytes[at + 1]);
}

std::uint32_t LittleEndian32(const Bytes& bytes, std::size_t at) {
    return bytes[at] + 256u * bytes[at + 1] + 65536u * bytes[at + 2] + 16777216u * bytes[at + 3];
}

TEST(BufferedReader, LittleEndianValuesOfEveryWidth) {
    MemoryFile file(ByteBuilder()
                        .U8(0xA5)
                        .U8s({0x34, 0x12})
                        .U8s({0xFE, 0xFF})
                        .U8s({0x00, 0x80})
                        .U8s({0x78, 0x56, 0x34, 0x12})
                        .U8s({0xFE, 0xFF, 0xFF, 0xFF})
                        .U8s({0x00, 0x00, 0x00, 0x80})
                        .U8s({9, 8, 7})
                        .Build());
    BufferedReader reader(file);
    EXPECT_EQ(reader.ReadByte(), 0xA5);
    EXPECT_EQ(reader.ReadUInt16(), 0x1234);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadUInt16(), 0x8000);
    EXPECT_EQ(reader.ReadUInt32(), 0x12345678u);
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadInt32(), INT32_MIN);
    std::uint8_t rest[3] = {};
    reader.ReadBytes(rest, 3);
    EXPECT_EQ(Bytes(rest, rest + 3), (Bytes{9, 8, 7}));
    reader.Close();
    EXPECT_EQ(file.closeCalls, 1);
}

// A value that begins just before the end of a 4096-byte buffer takes its
// remaining bytes from the next one.
TEST(BufferedReader, ValuesStraddlingTheBufferBoundary) {
    const Bytes content = Pattern(3 * BufferedReader::bufferSize);
    for (const std::size_t start : {4092u, 4093u, 4094u, 4095u, 4096u, 8190u, 8191u}) {
        SCOPED_TRACE(start);
        {
            MemoryFile file(content);
            BufferedReader reader(file);
            for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(reader.ReadByte(), content[i]);
            EXPECT_EQ(reader.ReadUInt32(), LittleEndian32(content, start));
            EXPECT_EQ(reader.ReadByte(), content[start + 4]);
        }
        {
            MemoryFile file(content);
            BufferedReader reader(file);
            Bytes head(start);
            reader.ReadBytes(head.data(), start);
            EXPECT_EQ(head, Bytes(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(start)));
            EXPECT_EQ(reader.ReadUInt16(), LittleEndian16(content, start));
            EXPECT_EQ(reader.ReadUInt16(), LittleEndian16(content, start + 2));
            EXPECT_EQ(reader.ReadByte(), content[start + 4]);
        }
    }
}

// The file may hand out fewer bytes than asked for without being at its end;
// the values read must not depend on that.
TEST(BufferedReader, ShortReadsFromTheFileGiveTheSameValues) {
    const Bytes content = Pattern(20000);
    for (const std::size_t chunk : {1u, 2u, 3u, 7u, 1000u, 4095u, 4096u, 5000u}) {
        SCOPED_TRACE(chunk);
        MemoryFile file(content);
        file.maxChunk = chunk;
        BufferedReader reader(file);
        std::size_t at = 0;
        EXPECT_EQ(reader.ReadByte(), content[at]);
        at += 1;
        EXPECT_EQ(reader.ReadUInt32(), LittleEndian32(content, at));
        at += 4;
        EXPECT_EQ(reader.ReadUInt16(), LittleEndian16(content, at));
        at += 2;
        Bytes run(9000);  // longer than the buffer
        reader.ReadBytes(run.data(), run.size());
        EXPECT_TRUE(std::equal(run.begin(), run.end(), content.begin() + static_cast<std::ptrdiff_t>(at)));
        at += run.size();
        EXPECT_EQ(reader.ReadUInt32(), LittleEndian32(content, at));
        at += 4;
        Bytes shortRun(3000);
        reader.ReadBytes(shortRun.data(), shortRun.size());
        EXPECT_TRUE(
            std::equal(shortRun.begin(), shortRun.end(), content.begin() + static_cast<std::ptrdiff_t>(at)));
        at += shortRun.size();
        while (at + 4 <= content.size()) {
            ASSERT_EQ(reader.ReadUInt32(), LittleEndian32(content, at));
            at += 4;
        }
        while (at < content.size()) ASSERT_EQ(reader.ReadByte(), content[at++]);
        ExpectEndOfFile([&] { reader.ReadByte(); });
    }
}

// Every read that needs more bytes than the file still holds raises
// endOfFile, with no code and no name, however few bytes are missing.
TEST(BufferedReader, EndOfFileForEveryKindOfRead) {
    struct Case {
        const char* what;
        std::size_t fileSize;  // bytes in the file
        std::size_t consumed;  // bytes read successfully first, as single bytes
        std::function<void(BufferedReader&)> read;
    };
    const Case cases[] = {
        {"byte of an empty file", 0, 0, [](BufferedReader& r) { r.ReadByte(); }},
        {"byte after the last", 10, 10, [](BufferedReader& r) { r.ReadByte(); }},
        {"uint16 with 1 left", 11, 10, [](BufferedReader& r) { r.ReadUInt16(); }},
        {"int16 of an empty file", 0, 0, [](BufferedReader& r) { r.ReadInt16(); }},
        {"uint32 with 3 left", 3, 0, [](BufferedReader& r) { r.ReadUInt32(); }},
        {"int32 with 1 left", 9, 8, [](BufferedReader& r) { r.ReadInt32(); }},
        {"uint32 with 2 left at the buffer's end", 4096, 4094, [](BufferedReader& r) { r.ReadUInt32(); }},
        {"uint32 with 3 left across the buffer's end", 4098, 4095, [](BufferedReader& r) { r.ReadUInt32(); }},
        {"short run", 100, 10, [](BufferedReader& r) {
             Bytes run(91);
             r.ReadBytes(run.data(), run.size());
         }},
        {"long run", 9000, 10, [](BufferedReader& r) {
             Bytes run(8991);
             r.ReadBytes(run.data(), run.size());
         }},
        {"long run of an empty file", 0, 0, [](BufferedReader& r) {
             Bytes run(5000);
             r.ReadBytes(run.data(), run.size());
         }},
    };
    for (const std::size_t chunk : {static_cast<std::size_t>(-1), std::size_t{1}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (chunk == 1 ? ", one byte per read" : ""));
            const Bytes content = Pattern(c.fileSize);
            MemoryFile file(content);
            file.maxChunk = chunk;
            BufferedReader reader(file);
            for (std::size_t i = 0; i < c.consumed; ++i) ASSERT_EQ(reader.ReadByte(), content[i]);
            ExpectEndOfFile([&] { c.read(reader); });
        }
    }
}

TEST(BufferedReader, ExactlyEnoughBytesIsNotTheEnd) {
    MemoryFile file(ByteBuilder().U32(0xDEADBEEF).U16(0xBEEF).Build());
    BufferedReader reader(file);
    EXPECT_EQ(reader.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadUInt16(), 0xBEEF);
    ExpectEndOfFile([&] { reader.ReadByte(); });
}

// What a sequence of writes ended up as: the sizes of the Write calls and
// the bytes they carried.
struct WriteSequence {
    const char* what;
    std::function<void(BufferedWriter&)> write;
    std::vector<std::size_t> writesBeforeClose;
    std::vector<std::size_t> writesAfterClose;
};

void WriteBytes(BufferedWriter& writer, std::size_t count, std::size_t first = 0) {
    for (std::size_t i = 0; i < count; ++i) writer.WriteByte(PatternByte(first + i));
}

TEST(BufferedWriter, LittleEndianValuesGoOutInOneWriteAtClose) {
    MemoryFile file;
    BufferedWriter writer(file);
    writer.WriteByte(0xA5);
    writer.WriteUInt32(0x12345678);
    writer.WriteInt32(-2);
    writer.WriteInt32(INT32_MIN);
    writer.WriteByte(0x00);
    EXPECT_TRUE(file.writeSizes.empty());
    writer.Close();
    EXPECT_EQ(file.writeSizes, std::vector<std::size_t>{14});
    EXPECT_EQ(file.written, (Bytes{0xA5, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                                   0x80, 0x00}));
    EXPECT_EQ(file.closeCalls, 1);
}

// The buffer goes out only when the next value would not fit, and once more at the close.
TEST(BufferedWriter, FlushesWhenTheNextValueWouldNotFit) {
    const WriteSequence cases[] = {
        {"4095 bytes then a 32-bit value",
         [](BufferedWriter& w) {
             WriteBytes(w, 4095);
             w.WriteUInt32(0x04030201);
         },
         {4095},
         {4095, 4}},
        {"4092 bytes then a 32-bit value fill the buffer exactly",
         [](BufferedWriter& w) {
             WriteBytes(w, 4092);
             w.WriteUInt32(0x04030201);
         },
         {},
         {4096}},
        {"4093 bytes then two 32-bit values",
         [](BufferedWriter& w) {
             WriteBytes(w, 4093);
             w.WriteUInt32(0x04030201);
             w.WriteUInt32(0x08070605);
         },
         {4093},
         {4093, 8}},
        {"4096 bytes",
         [](BufferedWriter& w) { WriteBytes(w, 4096); },
         {},
         {4096}},
        {"4097 bytes",
         [](BufferedWriter& w) { WriteBytes(w, 4097); },
         {4096},
         {4096, 1}},
        {"1024 32-bit values then a byte",
         [](BufferedWriter& w) {
             for (std::uint32_t i = 0; i < 1024; ++i) w.WriteUInt32(i * 0x01010101u);
             w.WriteByte(0xEE);
         },
         {4096},
         {4096, 1}},
        {"10000 bytes",
         [](BufferedWriter& w) { WriteBytes(w, 10000); },
         {4096, 4096},
         {4096, 4096, 1808}},
    };
    for (const WriteSequence& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file;
        BufferedWriter writer(file);
        c.write(writer);
        EXPECT_EQ(file.writeSizes, c.writesBeforeClose);
        writer.Close();
        EXPECT_EQ(file.writeSizes, c.writesAfterClose);
        EXPECT_EQ(file.closeCalls, 1);
        const std::size_t total = std::accumulate(c.writesAfterClose.begin(), c.writesAfterClose.end(),
                                                  std::size_t{0});
        EXPECT_EQ(file.written.size(), total);
    }
}

TEST(BufferedWriter, ContentDoesNotDependOnWhereTheWritesFall) {
    // 4095 pattern bytes, a 32-bit value across the point where the first
    // buffer would end, more bytes and values.
    MemoryFile file;
    BufferedWriter writer(file);
    WriteBytes(writer, 4095);
    writer.WriteUInt32(0xA1B2C3D4);
    WriteBytes(writer, 5000, 4095);
    writer.WriteInt32(-3);
    writer.Close();

    ByteBuilder expected;
    for (std::size_t i = 0; i < 4095; ++i) expected.U8(PatternByte(i));
    expected.U32(0xA1B2C3D4);
    for (std::size_t i = 0; i < 5000; ++i) expected.U8(PatternByte(4095 + i));
    expected.I32(-3);
    EXPECT_EQ(file.written, expected.Build());
}

// A run of bytes fills the buffer as single bytes would; what is left once
// it is full goes out in one write when it is a buffer's worth or more.
TEST(BufferedWriter, RunsOfBytesFillTheBufferThenGoStraightToTheFile) {
    const struct {
        const char* what;
        std::size_t before;  // single bytes written first
        std::size_t run;     // then one run of this many bytes
        std::vector<std::size_t> writesBeforeClose;
        std::vector<std::size_t> writesAfterClose;
    } cases[] = {
        {"a short run stays buffered", 5, 10, {}, {15}},
        {"a run that fills the buffer exactly", 96, 4000, {}, {4096}},
        {"a run that overflows by less than a buffer", 4000, 200, {4096}, {4096, 104}},
        {"a long run after a few bytes", 100, 10000, {4096, 6004}, {4096, 6004}},
        {"a run into a full buffer", 4096, 1, {4096}, {4096, 1}},
        {"a long run into an empty buffer", 0, 8192, {4096, 4096}, {4096, 4096}},
        {"an empty run", 7, 0, {}, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file;
        BufferedWriter writer(file);
        WriteBytes(writer, c.before);
        Bytes run(c.run);
        for (std::size_t i = 0; i < c.run; ++i) run[i] = PatternByte(c.before + i);
        writer.WriteBytes(run.data(), run.size());
        EXPECT_EQ(file.writeSizes, c.writesBeforeClose);
        writer.Close();
        EXPECT_EQ(file.writeSizes, c.writesAfterClose);
        Bytes expected(c.before + c.run);
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = PatternByte(i);
        EXPECT_EQ(file.written, expected);
    }
}

TEST(BufferedWriter, FailuresOfARunAreThoseOfSingleBytes) {
    const Bytes run(6000, 0x5A);
    {
        SCOPED_TRACE("the buffer's write fails: the run goes no further");
        MemoryFile file;
        file.failingWrite = 1;
        BufferedWriter writer(file);
        WriteBytes(writer, 10);
        EXPECT_EQ(FileErrorOf([&] { writer.WriteBytes(run.data(), run.size()); }).kind, FileError::hardIO);
        EXPECT_EQ(file.writeSizes, std::vector<std::size_t>{4096});
        writer.Close();
        EXPECT_EQ(file.writeSizes, std::vector<std::size_t>{4096});
    }
    {
        SCOPED_TRACE("the direct write stores less: disk full with the absolute path");
        const Bytes longRun(10000, 0x5A);
        MemoryFile file;
        file.shortWrite = 2;
        file.shortStores = 100;
        BufferedWriter writer(file);
        WriteBytes(writer, 10);
        const FileError error = FileErrorOf([&] { writer.WriteBytes(longRun.data(), longRun.size()); });
        EXPECT_EQ(error.kind, FileError::diskFull);
        EXPECT_EQ(error.osError, -1);
        EXPECT_EQ(error.fileName, "C:\\out\\texture.mat");
        EXPECT_EQ(file.writeSizes, (std::vector<std::size_t>{4096, 5914}));
        EXPECT_EQ(file.written.size(), 4196u);
    }
}

// A failed write drops the bytes that were buffered: they are never offered
// to the file again, and what is written afterwards goes out on its own.
TEST(BufferedWriter, FailedWriteDropsTheBufferedBytes) {
    MemoryFile file;
    file.failingWrite = 1;
    BufferedWriter writer(file);
    WriteBytes(writer, 4096);
    const FileError error = FileErrorOf([&] { writer.WriteByte(0x11); });
    // The file's own error travels on unchanged.
    EXPECT_EQ(error.kind, FileError::hardIO);
    EXPECT_EQ(error.osError, 1117);
    EXPECT_EQ(error.fileName, "C:\\out\\texture.mat");
    EXPECT_EQ(file.writeSizes, std::vector<std::size_t>{4096});

    // Closing now writes nothing of the dropped buffer.
    writer.Close();
    EXPECT_EQ(file.writeSizes, std::vector<std::size_t>{4096});
    EXPECT_TRUE(file.written.empty());
    EXPECT_EQ(file.closeCalls, 1);
}

TEST(BufferedWriter, BytesWrittenAfterAFailedWriteGoOutAlone) {
    MemoryFile file;
    file.failingWrite = 1;
    BufferedWriter writer(file);
    WriteBytes(writer, 4094);
    EXPECT_THROW(writer.WriteUInt32(0x01020304), FileError);
    writer.WriteByte(0x77);
    writer.WriteUInt32(0x0A0B0C0D);
    writer.Close();
    EXPECT_EQ(file.writeSizes, (std::vector<std::size_t>{4094, 5}));
    EXPECT_EQ(file.written, (Bytes{0x77, 0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST(BufferedWriter, FailedWriteAtCloseIsReported) {
    MemoryFile file;
    file.failingWrite = 1;
    BufferedWriter writer(file);
    WriteBytes(writer, 100);
    const FileError error = FileErrorOf([&] { writer.Close(); });
    EXPECT_EQ(error.kind, FileError::hardIO);
    EXPECT_EQ(file.writeSizes, std::vector<std::size_t>{100});
}

// A write that stores fewer bytes than it was given counts as a full disk,
// with no system code and the file's absolute path; it is not retried.
TEST(BufferedWriter, ShortWriteIsDiskFull) {
    struct Case {
        const char* what;
        std::size_t bytesBefore;  // bytes written before the close
        std::size_t shortCall;
        std::size_t stores;
        bool failsAtClose;
        std::vector<std::size_t> writeSizes;
    };
    const Case cases[] = {
        {"at the close, 3 of 10 stored", 10, 1, 3, true, {10}},
        {"at the close, nothing stored", 10, 1, 0, true, {10}},
        {"at the close, one byte missing", 10, 1, 9, true, {10}},
        {"mid-file, 4095 of 4096 stored", 4097, 1, 4095, false, {4096}},
        {"mid-file, second buffer", 8193, 2, 100, false, {4096, 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file;
        file.shortWrite = c.shortCall;
        file.shortStores = c.stores;
        BufferedWriter writer(file);
        try {
            WriteBytes(writer, c.bytesBefore);
            EXPECT_TRUE(c.failsAtClose) << "no error when the buffer went out";
            writer.Close();
            ADD_FAILURE() << "the short write was not reported";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind, FileError::diskFull);
            EXPECT_EQ(error.osError, -1);
            EXPECT_EQ(error.fileName, "C:\\out\\texture.mat");
        }
        EXPECT_EQ(file.writeSizes, c.writeSizes);
        if (!c.failsAtClose) {
            // The bytes of the short write are not offered again.
            writer.Close();
            EXPECT_EQ(file.writeSizes, c.writeSizes);
        }
    }
}

}  // namespace
