#pragma once

// Which of the two programs a shared window serves. The companion Quilldesk shows a few of
// Kelvo's catalogue windows with differences of its own: its text helpers, fewer lists, other
// orders and buttons.
enum class ProgramKind { Kelvo, Companion };
