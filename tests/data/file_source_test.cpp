// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file from disk: a regular file is read in one go to the size its status gives, a
// file of the kernel's that gives no size is read to its end, and the bound holds either way.
#include "data/file_source.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

using Status = FileBytes::Status;

TEST(DiskFileSource, ReadsARegularFileWholeUpToItsBound)
{
    TempFolder folder;
    const QByteArray bytes = QByteArray("rosa,ros,f\r\n").repeated(1000);
    const QString path = folder.write(u"w.txt"_s, bytes);
    const DiskFileSource files;
    for (const auto &[bound, status] :
         {std::pair{bytes.size(), Status::Read}, std::pair{bytes.size() + 1, Status::Read},
          std::pair{bytes.size() - 1, Status::TooLarge}}) {
        const FileBytes read = files.read(path, bound);
        EXPECT_EQ(read.status, status) << bound;
        EXPECT_EQ(read.bytes, status == Status::Read ? bytes : QByteArray()) << bound;
    }
    const FileBytes empty = files.read(folder.write(u"leer.txt"_s, {}), 100);
    EXPECT_EQ(empty.status, Status::Read);
    EXPECT_TRUE(empty.bytes.isEmpty());
}

// /proc files say they are empty and hold text all the same.
TEST(DiskFileSource, AFileThatGivesNoSizeIsReadToItsEnd)
{
    const DiskFileSource files;
    const FileBytes status = files.read(u"/proc/self/status"_s, 1 << 20);
    ASSERT_EQ(status.status, Status::Read);
    EXPECT_TRUE(status.bytes.startsWith("Name:")) << status.bytes.left(40).data();
    EXPECT_TRUE(status.bytes.endsWith('\n'));
    EXPECT_EQ(files.read(u"/proc/self/status"_s, 10).status, Status::TooLarge);
}

} // namespace
