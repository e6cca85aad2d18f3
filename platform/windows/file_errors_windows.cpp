#include "platform/windows/file_errors_windows.h"

namespace {

// The Win32 codes by number, so that no header of Windows is needed here.
// clang-format off
constexpr FileErrorRow kRows[] = {
    //  code and name                            read  write  move   delete
    Row(2,    /* FILE_NOT_FOUND */                 53,    53,   75,      53),
    Row(3,    /* PATH_NOT_FOUND */                 76,    76,   75,      53),
    Row(4,    /* TOO_MANY_OPEN_FILES */            53,    67,   75,      53),
    Row(5,    /* ACCESS_DENIED */                  75,    75,   75,      75),
    Row(15,   /* INVALID_DRIVE */                  76,    76,   75,      53),
    Row(19,   /* WRITE_PROTECT */                  70,    70,   70,      70),
    Row(20,   /* BAD_UNIT */                       68,    68,   68,      68),
    Row(21,   /* NOT_READY */                      71,    71,   71,      71),
    Row(23,   /* CRC */                            57,    57,   57,      57),
    Row(25,   /* SEEK */                           57,    57,   57,      57),
    Row(26,   /* NOT_DOS_DISK */                   72,    72,   72,      72),
    Row(27,   /* SECTOR_NOT_FOUND */               57,    57,   57,      57),
    Row(29,   /* WRITE_FAULT */                    25,    25,   25,      25),
    Row(30,   /* READ_FAULT */                     57,    57,   57,      57),
    Row(31,   /* GEN_FAILURE */                    57,    57,   57,      57),
    Row(32,   /* SHARING_VIOLATION */              70,    70,   70,      70),
    Row(33,   /* LOCK_VIOLATION */                 70,    70,   70,      70),
    Row(39,   /* HANDLE_DISK_FULL */               61,    61,   61,      61),
    Row(55,   /* DEV_NOT_EXIST */                  68,    68,   68,      68),
    Row(82,   /* CANNOT_MAKE: directory full */    53,    67,   75,      53),
    Row(112,  /* DISK_FULL */                      61,    61,   61,      61),
    Row(123,  /* INVALID_NAME */                   53,    64,   75,      53),
    Row(161,  /* BAD_PATHNAME */                   76,    64,   75,      53),
    Row(206,  /* FILENAME_EXCED_RANGE */           53,    64,   75,      53),
    Row(267,  /* DIRECTORY: not a directory */     76,    76,   75,      53),
    Row(1392, /* FILE_CORRUPT */                   72,    72,   72,      72),
    Row(1920, /* CANT_ACCESS_FILE */               75,    75,   75,      75),
    Row(1921, /* CANT_RESOLVE_FILENAME */          75,    75,   75,      75),
};
// clang-format on
constexpr FileErrorTable kTable = {kRows, /*others=*/Row(0, 53, 67, 75, 53)};

}  // namespace

Failure FileFailureOfWin32Error(std::uint32_t error, FileOperation operation) {
  return FailureOfFileError(kTable, error, operation);
}
