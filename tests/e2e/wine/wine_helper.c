/* A small Windows program that the end-to-end tests plant or start under
 * Wine, cross-built with mingw-w64:
 *   wine_helper.exe hold FILE MARK  holds FILE open for writing and shares
 *                     no writing, as another program that keeps it, makes
 *                     the file MARK once it does, and lets go when its
 *                     standard input ends;
 *   wine_helper.exe wait FILE  writes "wartet" to its standard output and
 *                     ends once FILE exists (after a minute at the latest),
 *                     as a show that runs until the test lets it go;
 *   under any other name, such as a planted cmd.exe: writes the command line
 *   it was started with to canary.txt in the current folder, and ends. */
#include <windows.h>

static void WriteCanary(void) {
  const wchar_t* line = GetCommandLineW();
  char utf8[8192];
  const int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8,
                                         sizeof utf8, NULL, NULL);
  HANDLE file = CreateFileW(L"canary.txt", GENERIC_WRITE, 0, NULL,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  if (file == INVALID_HANDLE_VALUE) return;
  if (length > 1) WriteFile(file, utf8, (DWORD)(length - 1), &written, NULL);
  CloseHandle(file);
}

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && lstrcmpW(argv[1], L"hold") == 0) {
    HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, FILE_SHARE_READ, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    char byte;
    DWORD got = 0;
    if (file == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(CreateFileW(argv[3], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL));
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, NULL) &&
           got > 0) {
    }
    CloseHandle(file);
    return 0;
  }
  if (argc == 3 && lstrcmpW(argv[1], L"wait") == 0) {
    DWORD written = 0;
    int tries = 1200;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "wartet\r\n", 8, &written, NULL);
    while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES &&
           tries-- > 0) {
      Sleep(50);
    }
    return 0;
  }
  WriteCanary();
  return 0;
}
