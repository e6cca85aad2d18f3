#include "platform/windows/file_errors_windows.h"

namespace {

// Short names: the full enumerators would hide the columns of the table.
constexpr Failure k25 = Failure::kDeviceFault;
constexpr Failure k53 = Failure::kFileNotFound;
constexpr Failure k57 = Failure::kDeviceIoError;
constexpr Failure k61 = Failure::kDiskFull;
constexpr Failure k64 = Failure::kBadFileName;
constexpr Failure k67 = Failure::kTooManyFiles;
constexpr Failure k68 = Failure::kDeviceUnavailable;
constexpr Failure k70 = Failure::kPermissionDenied;
constexpr Failure k71 = Failure::kDiskNotReady;
constexpr Failure k72 = Failure::kMediumError;
constexpr Failure k75 = Failure::kPathFileAccessError;
constexpr Failure k76 = Failure::kPathNotFound;

// The Win32 codes by number, so that no header of Windows is needed here.
constexpr FileErrorRow kRows[] = {
    //                                   reading writing transfer delete
    {2,    /* FILE_NOT_FOUND */            k53,    k53,    k75,    k53},
    {3,    /* PATH_NOT_FOUND */            k76,    k76,    k75,    k53},
    {4,    /* TOO_MANY_OPEN_FILES */       k53,    k67,    k75,    k53},
    {5,    /* ACCESS_DENIED */             k75,    k75,    k75,    k75},
    {15,   /* INVALID_DRIVE */             k76,    k76,    k75,    k53},
    {19,   /* WRITE_PROTECT */             k70,    k70,    k70,    k70},
    {20,   /* BAD_UNIT */                  k68,    k68,    k68,    k68},
    {21,   /* NOT_READY */                 k71,    k71,    k71,    k71},
    {23,   /* CRC */                       k57,    k57,    k57,    k57},
    {25,   /* SEEK */                      k57,    k57,    k57,    k57},
    {26,   /* NOT_DOS_DISK */              k72,    k72,    k72,    k72},
    {27,   /* SECTOR_NOT_FOUND */          k57,    k57,    k57,    k57},
    {29,   /* WRITE_FAULT */               k25,    k25,    k25,    k25},
    {30,   /* READ_FAULT */                k57,    k57,    k57,    k57},
    {31,   /* GEN_FAILURE */               k57,    k57,    k57,    k57},
    {32,   /* SHARING_VIOLATION */         k70,    k70,    k70,    k70},
    {33,   /* LOCK_VIOLATION */            k70,    k70,    k70,    k70},
    {39,   /* HANDLE_DISK_FULL */          k61,    k61,    k61,    k61},
    {55,   /* DEV_NOT_EXIST */             k68,    k68,    k68,    k68},
    {82,   /* CANNOT_MAKE: directory full */ k53,  k67,    k75,    k53},
    {112,  /* DISK_FULL */                 k61,    k61,    k61,    k61},
    {123,  /* INVALID_NAME */              k53,    k64,    k75,    k53},
    {161,  /* BAD_PATHNAME */              k76,    k64,    k75,    k53},
    {206,  /* FILENAME_EXCED_RANGE */      k53,    k64,    k75,    k53},
    {267,  /* DIRECTORY: not a directory */ k76,   k76,    k75,    k53},
    {1392, /* FILE_CORRUPT */              k72,    k72,    k72,    k72},
    {1920, /* CANT_ACCESS_FILE */          k75,    k75,    k75,    k75},
    {1921, /* CANT_RESOLVE_FILENAME */     k75,    k75,    k75,    k75},
};
constexpr FileErrorTable kTable = {kRows, /*others=*/{0, k53, k67, k75, k53}};

}  // namespace

Failure FileFailureOfWin32Error(std::uint32_t error, FileOperation operation) {
  return FailureOfFileError(kTable, error, operation);
}
