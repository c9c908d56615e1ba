// Robustness of reading and writing: a header never buys more memory than the
// file can fill, and a write that fails part-way leaves exactly the bytes that
// went out before it.
#include "formats/bm_image.h"
#include "io/buffered_reader.h"
#include "io/buffered_writer.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file of `size` bytes that hands out zeros and says how many are left,
// or that it cannot tell.
class SizedFile : public File {
public:
    SizedFile(std::uint64_t size, bool knowsSize) : m_left(size), m_knowsSize(knowsSize) {}

    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_left));
        std::fill_n(buffer, count, std::uint8_t{0});
        m_left -= count;
        return count;
    }
    std::size_t Write(const std::uint8_t*, std::size_t) override { return 0; }
    void Close() override {}
    const std::string& AbsolutePath() const override { return m_path; }
    std::uint64_t RemainingBytes() const override { return m_knowsSize ? m_left : unknownSize; }

private:
    std::uint64_t m_left;
    bool m_knowsSize;
    std::string m_path;
};

TEST(BufferedReaderRemainingBytes, CountsTheBufferedBytesAndThoseStillInTheFile) {
    SizedFile file(10000, true);
    BufferedReader reader(file);
    EXPECT_EQ(reader.RemainingBytes(), 10000u);
    reader.ReadByte();  // fills the buffer with 4096 bytes, one of them taken
    EXPECT_EQ(reader.RemainingBytes(), 9999u);
    reader.ReadUInt32();
    EXPECT_EQ(reader.RemainingBytes(), 9995u);

    reader.RequireBytes(9995);  // exactly what is left is not the end
    ExpectEndOfFile([&] { reader.RequireBytes(9996); });
    // Asking does not consume: every remaining byte can still be read.
    std::vector<std::uint8_t> rest(9995);
    reader.ReadBytes(rest.data(), rest.size());
    EXPECT_EQ(reader.RemainingBytes(), 0u);
    ExpectEndOfFile([&] { reader.RequireBytes(1); });
}

TEST(BufferedReaderRemainingBytes, AFileThatCannotTellBoundsNothing) {
    SizedFile file(10, false);
    BufferedReader reader(file);
    EXPECT_EQ(reader.RemainingBytes(), File::unknownSize);
    reader.RequireBytes(std::uint64_t{1} << 40);  // no error: the reads will tell
    ExpectEndOfFile([&] {
        std::uint8_t bytes[11];
        reader.ReadBytes(bytes, sizeof bytes);
    });
}

// A BM main header: magic, width, height, auxX, auxY (the picture count of a
// multiple file), byteA, byteB, wordC, dataSize, 12 reserved bytes.
ByteBuilder MainHeader(std::int16_t width, std::int16_t height, std::int16_t count) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(count).U8(0).U8(0).U16(0).U32(0);
    bm.Repeat(12, 0);
    return bm;
}

// A 28-byte sub-header of a picture in a multiple file.
void SubHeader(ByteBuilder& bm, std::int16_t width, std::int16_t height, std::uint32_t dataSize) {
    bm.I16(width).I16(height).I16(0).I16(0).U32(dataSize).Repeat(16, 0);
}

// Headers that claim far more pixel bytes than their file holds end with the
// end-of-file error the pixel read would raise, before any buffer is taken:
// the cells read before stay, the one in hand is not added.
TEST(BmAllocationBound, HeadersClaimingMoreThanTheFileHoldsEndWithEndOfFile) {
    struct Case {
        const char* what;
        Bytes file;
        std::size_t cellsKept;
    };
    ByteBuilder singleGiB = MainHeader(-32768, -32768, 0);  // a positive product: 1 GiB
    singleGiB.Repeat(28, 7);                                // 60 bytes in all
    ByteBuilder single32k = MainHeader(32767, 32767, 0);
    single32k.Repeat(28, 7);

    ByteBuilder multiple4GiB = MainHeader(1, 0, 1);
    multiple4GiB.U8(0).U8(0).U32(38);
    SubHeader(multiple4GiB, 64, 64, 0xFFFFFFFF);  // 4 GiB - 1 claimed, 66 bytes in all

    ByteBuilder secondPicture = MainHeader(1, 2, 2);
    secondPicture.U8(0).U8(0).U32(0).U32(0);
    SubHeader(secondPicture, 2, 2, 4);
    secondPicture.U8s({1, 2, 3, 4});
    SubHeader(secondPicture, 2, 2, 0x80000000);  // 2 GiB
    secondPicture.U8s({5, 6, 7, 8});

    ByteBuilder oneShort = MainHeader(3, 3, 0);
    oneShort.Repeat(8, 1);  // 9 pixels claimed, 8 present

    const Case cases[] = {
        {"single, -32768 x -32768 in 60 bytes", singleGiB.Build(), 0},
        {"single, 32767 x 32767 in 60 bytes", single32k.Build(), 0},
        {"multiple, data size 0xFFFFFFFF in 66 bytes", multiple4GiB.Build(), 0},
        {"multiple, the second of two pictures claims 2 GiB", secondPicture.Build(), 1},
        {"single, one pixel byte short", oneShort.Build(), 0},
    };
    TempDirectory folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(folder / "hostile.bm", c.file);
        CBmImage image;
        ExpectEndOfFile([&] { image.Load(folder / "hostile.bm"); });
        ASSERT_EQ(image.m_cells.size(), c.cellsKept);
        if (c.cellsKept == 1) {
            EXPECT_EQ(PixelsOf(*image.m_cells[0]), (Bytes{1, 2, 3, 4}));
        }
    }
}

// The bound is the file itself: pixel data that end exactly at the end of the
// file load, and a picture that claims fewer bytes than its area still gets
// its zero-padded buffer (the file need not hold the padding).
TEST(BmAllocationBound, DataEndingExactlyAtTheEndOfTheFileLoads) {
    ByteBuilder single = MainHeader(3, 3, 0);
    single.U8s({1, 2, 3, 4, 5, 6, 7, 8, 9});

    ByteBuilder multiple = MainHeader(1, 5, 1);
    multiple.U8(0).U8(0).U32(0);
    SubHeader(multiple, 4, 4, 3);  // 16 pixels, 3 stored
    multiple.U8s({9, 8, 7});

    TempDirectory folder;
    WriteFileBytes(folder / "single.bm", single.Build());
    WriteFileBytes(folder / "multiple.bm", multiple.Build());
    CBmImage image;
    image.Load(folder / "single.bm");
    image.Load(folder / "multiple.bm");
    ASSERT_EQ(image.m_cells.size(), 2u);
    EXPECT_EQ(PixelsOf(*image.m_cells[0]), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Bytes padded(16, 0);
    padded[0] = 9, padded[1] = 8, padded[2] = 7;
    EXPECT_EQ(PixelsOf(*image.m_cells[1]), padded);
}

// A real file whose Write calls can be made to fail, one chosen call.
class FailingWriteFile : public File {
public:
    FailingWriteFile(std::unique_ptr<File> inner, int failingCall)
        : m_inner(std::move(inner)), m_failingCall(failingCall) {}

    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        return m_inner->Read(buffer, size);
    }
    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        writeSizes.push_back(size);
        if (static_cast<int>(writeSizes.size()) == m_failingCall)
            throw FileError(FileError::hardIO, 1117, m_inner->AbsolutePath());
        return m_inner->Write(data, size);
    }
    void Close() override {
        ++closeCalls;
        m_inner->Close();
    }
    const std::string& AbsolutePath() const override { return m_inner->AbsolutePath(); }

    std::vector<std::size_t> writeSizes;
    int closeCalls = 0;

private:
    std::unique_ptr<File> m_inner;
    int m_failingCall;
};

// The MAT of one side x side picture with one level whose pixel of column x
// and row y from the top is (x + 3y) mod 256, built from the layout.
Bytes ExpectedMat(int side) {
    ByteBuilder mat;
    mat.Text("MAT ").I32(50).I32(2).I32(1).I32(1).I32(0).I32(8);
    for (int i = 0; i < 12; ++i) mat.I32(0);
    mat.I32(8).I32(0).U32(0x3F800000).U32(0x3F800000).U32(0x3F800000).U32(0x3F800000);
    mat.I32(0).I32(0).U32(0xBFF78482).I32(0);
    mat.I32(side).I32(side).I32(0).I32(0).I32(0).I32(1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) mat.U8(static_cast<std::uint8_t>(x + 3 * y));
    return mat.Build();
}

void AddPictureOfSide(CBmImage& image, int side) {
    Bytes pixels(static_cast<std::size_t>(side * side));
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)  // columns from the left, each bottom-up
            pixels[static_cast<std::size_t>(side * (x + 1) - y - 1)] = static_cast<std::uint8_t>(x + 3 * y);
    image.m_cells.push_back(MakeCell(side, side, pixels));
}

// A failed write drops what was buffered: the file keeps exactly what the
// writes before the failing one stored, nothing is offered to the file again,
// and a later Close writes nothing more. How the writer cuts the file into
// writes is its own affair, so the clean run tells the calls to fail: a
// 100 x 100 picture (10140 bytes) takes several, a 30 x 30 one (1040 bytes)
// a single write at the close.
TEST(WriteFaults, AFailedWriteLeavesTheEarlierWritesAndNothingElse) {
    for (const int side : {100, 30}) {
        SCOPED_TRACE("side " + std::to_string(side));
        CBmImage image;
        AddPictureOfSide(image, side);
        const Bytes expected = ExpectedMat(side);
        TempDirectory folder;
        const std::string path = folder / "wall.mat";

        std::vector<std::size_t> cleanSizes;
        {
            FailingWriteFile file(OpenForWriting(path), 0);
            BufferedWriter writer(file);
            image.WriteMatContent(writer, 1);
            const std::size_t callsBeforeClose = file.writeSizes.size();
            writer.Close();
            cleanSizes = file.writeSizes;
            if (side == 30) {
                ASSERT_EQ(callsBeforeClose, 0u) << "a small file goes out at the close";
            }
        }
        ASSERT_EQ(ReadFileBytes(path), expected);
        ASSERT_GE(cleanSizes.size(), side == 100 ? 2u : 1u);

        for (std::size_t failing = 1; failing <= cleanSizes.size(); ++failing) {
            SCOPED_TRACE("failing write " + std::to_string(failing));
            {
                FailingWriteFile file(OpenForWriting(path), static_cast<int>(failing));
                BufferedWriter writer(file);
                try {
                    image.WriteMatContent(writer, 1);
                    writer.Close();
                    ADD_FAILURE() << "the failed write was not reported";
                } catch (const FileError& error) {
                    EXPECT_EQ(error.kind, FileError::hardIO);
                    EXPECT_EQ(error.fileName, MakeAbsolutePath(path));
                    // Closing after the failure offers nothing of the dropped bytes.
                    writer.Close();
                }
                const std::vector<std::size_t> upToTheFailure(cleanSizes.begin(),
                                                              cleanSizes.begin() + static_cast<std::ptrdiff_t>(failing));
                EXPECT_EQ(file.writeSizes, upToTheFailure);
                EXPECT_EQ(file.closeCalls, 1);
            }
            std::size_t kept = 0;
            for (std::size_t i = 0; i + 1 < failing; ++i) kept += cleanSizes[i];
            EXPECT_EQ(ReadFileBytes(path), Bytes(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(kept)));
        }
    }
}

}  // namespace
