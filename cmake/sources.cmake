# The sources of each layer, listed by hand so that a new file is a
# decision (see the README's map of the folders):
#   core/               platform-free, no OS header; built and tested in both builds
#   platform/           the seam: the headers the core and control/ call, and
#                       what both platforms share above their primitives
#   platform/host/      the primitives' headers only: each platform defines
#                       them in its own folder, and control/ never sees them
#   platform/posix/     the POSIX platform; only its own OS headers
#   platform/windows/   the Windows platform; only its own OS headers
#   screen/, control/   the screen procedures and the presentation control

set(core_sources
  core/batch_line.cpp
  core/cmd_escaping.cpp
  core/cmd_reader.cpp
  core/cmd_scan.cpp
  core/compiled_terminfo.cpp
  core/command_line.cpp
  core/console.cpp
  core/console_keys.cpp
  core/console_model.cpp
  core/cp437.cpp
  core/cursor_report.cpp
  core/dos_path.cpp
  core/encoding.cpp
  core/failure.cpp
  core/file_errors.cpp
  core/key_decoder.cpp
  core/key_decoder_code_points.cpp
  core/key_decoder_sequences.cpp
  core/key_queue.cpp
  core/line_reader.cpp
  core/pc_keys.cpp
  core/screen_diff.cpp
  core/shell_reader.cpp
  core/shell_rough.cpp
  core/shell_scan.cpp
  core/shell_tokens.cpp
  core/shown_screen.cpp
  core/terminal_glyphs.cpp
  core/terminal_keys.cpp
  core/terminfo_names.cpp
  core/text.cpp
  core/utf16.cpp
  core/utf8.cpp
  core/wide_text.cpp
  core/working_directory.cpp
)

set(seam_sources
  platform/directory.cpp
  platform/environment.cpp
  platform/failure_report.cpp
  platform/files.cpp
  platform/key_wait.cpp
  platform/plain_text.cpp
  platform/program_end.cpp
  platform/temp_lock.cpp
)

set(posix_sources
  platform/posix/arguments_posix.cpp
  platform/posix/codeset_posix.cpp
  platform/posix/command_processor_posix.cpp
  platform/posix/command_text_posix.cpp
  platform/posix/console_window_posix.cpp
  platform/posix/directory_posix.cpp
  platform/posix/environment_posix.cpp
  platform/posix/file_errors_posix.cpp
  platform/posix/files_posix.cpp
  platform/posix/lookup_posix.cpp
  platform/posix/own_file_posix.cpp
  platform/posix/plain_text_posix.cpp
  platform/posix/process_posix.cpp
  platform/posix/standard_descriptors_posix.cpp
  platform/posix/temp_folder_posix.cpp
  platform/posix/terminal_job_posix.cpp
  platform/posix/terminal_modes_posix.cpp
  platform/posix/terminal_posix.cpp
  platform/posix/terminal_output_posix.cpp
  platform/posix/terminal_signals_posix.cpp
  platform/posix/terminfo_posix.cpp
)

# The Windows files that need no Windows header: the POSIX unit tests
# compile them as well, so that their tables are tested on Linux too.
set(windows_pure_sources
  platform/windows/file_errors_windows.cpp
  platform/windows/interpreter_windows.cpp
  platform/windows/wide_arguments_windows.cpp
)

set(windows_sources
  ${windows_pure_sources}
  platform/windows/arguments_windows.cpp
  platform/windows/batch_cleanup_windows.cpp
  platform/windows/cmd_path_windows.cpp
  platform/windows/code_page_windows.cpp
  platform/windows/command_text_windows.cpp
  platform/windows/console_window_windows.cpp
  platform/windows/directory_windows.cpp
  platform/windows/environment_windows.cpp
  platform/windows/files_windows.cpp
  platform/windows/lookup_windows.cpp
  platform/windows/plain_text_windows.cpp
  platform/windows/process_windows.cpp
  platform/windows/temp_folder_windows.cpp
  platform/windows/terminal_input_windows.cpp
  platform/windows/terminal_output_windows.cpp
  platform/windows/terminal_windows.cpp
  platform/windows/wide_calls_windows.cpp
)

set(screen_sources
  screen/frame.cpp
  screen/number_display.cpp
  screen/status_line.cpp
)

set(control_sources
  control/entry_check.cpp
  control/key_dispatch.cpp
  control/list_check.cpp
  control/list_file.cpp
  control/options.cpp
  control/program_state.cpp
  control/selection.cpp
  control/start_entry.cpp
  control/temp_check.cpp
  control/word_judge.cpp
)

# Unit tests: tests/unit/ runs in both builds (under Wine for Windows),
# tests/unit/posix/ and tests/unit/windows/ only in their platform's.
set(unit_test_sources
  tests/unit/batch_line_test.cpp
  tests/unit/cmd_escaping_test.cpp
  tests/unit/command_readers_test.cpp
  tests/unit/command_scan_test.cpp
  tests/unit/compiled_terminfo_test.cpp
  tests/unit/console_keys_test.cpp
  tests/unit/console_model_test.cpp
  tests/unit/console_transcript_test.cpp
  tests/unit/cp437_test.cpp
  tests/unit/cursor_report_test.cpp
  tests/unit/dos_path_test.cpp
  tests/unit/encoding_test.cpp
  tests/unit/examples_test.cpp
  tests/unit/failure_test.cpp
  tests/unit/file_errors_windows_test.cpp
  tests/unit/interpreter_windows_test.cpp
  tests/unit/key_decoder_entry_test.cpp
  tests/unit/key_decoder_test.cpp
  tests/unit/line_reader_test.cpp
  tests/unit/options_test.cpp
  tests/unit/screen_diff_test.cpp
  tests/unit/screen_test.cpp
  tests/unit/selection_test.cpp
  tests/unit/shown_screen_test.cpp
  tests/unit/terminal_glyphs_test.cpp
  tests/unit/utf8_test.cpp
  tests/unit/wide_arguments_windows_test.cpp
  tests/unit/wide_text_test.cpp
)

set(posix_unit_test_sources
  ${windows_pure_sources}
  tests/unit/posix/batch_line_shell_test.cpp
  tests/unit/posix/codeset_posix_test.cpp
  tests/unit/posix/directory_test.cpp
  tests/unit/posix/environment_test.cpp
  tests/unit/posix/failure_report_test.cpp
  tests/unit/posix/file_errors_posix_test.cpp
  tests/unit/posix/files_posix_test.cpp
  tests/unit/posix/files_reading_posix_test.cpp
  tests/unit/posix/key_dispatch_test.cpp
  tests/unit/posix/list_check_test.cpp
  tests/unit/posix/list_file_test.cpp
  tests/unit/posix/out_of_memory_test.cpp
  tests/unit/posix/standard_descriptors_test.cpp
  tests/unit/posix/start_entry_test.cpp
  tests/unit/posix/temp_folder_test.cpp
  tests/unit/posix/terminal_sequences_test.cpp
  tests/unit/posix/terminfo_posix_test.cpp
)

set(windows_unit_test_sources
  tests/unit/windows/batch_cleanup_test.cpp
  tests/unit/windows/code_page_test.cpp
  tests/unit/windows/entry_check_windows_test.cpp
  tests/unit/windows/environment_windows_test.cpp
  tests/unit/windows/files_test.cpp
  tests/unit/windows/output_file_test.cpp
)

set(e2e_test_sources
  tests/e2e/batch_file_test.cpp
  tests/e2e/command_line_test.cpp
  tests/e2e/encoding_and_keys_test.cpp
  tests/e2e/failure_test.cpp
  tests/e2e/hardening_test.cpp
  tests/e2e/hostile_names_test.cpp
  tests/e2e/key_arrival_test.cpp
  tests/e2e/locale_test.cpp
  tests/e2e/organiser_list_test.cpp
  tests/e2e/real_terminal_test.cpp
  tests/e2e/selection_test.cpp
  tests/e2e/spine_test.cpp
  tests/e2e/start_test.cpp
  tests/e2e/temp_folder_test.cpp
  tests/e2e/terminal_description_test.cpp
  tests/e2e/terminal_size_test.cpp
  tests/e2e/terminal_test.cpp
  tests/e2e/tmux_session.cpp
)

# Fuzz targets: tests/fuzz/<name>_fuzz.cpp, each linked with the core alone
# (cmake/fuzz.cmake); seeds in tests/fuzz/corpus/<name>/.
set(fuzz_targets
  batch_command
  batch_line
  compiled_terminfo
  cursor_report
  entry_words
  key_decoder
  line_reader
  screen_diff
)
