#pragma once

// Makes one chosen allocation fail, as running out of memory does, for a test that steps the failure
// through every allocation a command makes. The program's operator new (every form) is replaced in the
// test program that links allocation_failure.cpp: armed, it counts the allocations the arming thread makes
// and throws std::bad_alloc (the nothrow forms give nullptr) at the chosen one. Later ones succeed again, so
// that what runs after the failure (unwinding, the message) sees memory as it was; or, asked for, they fail
// too, so that whatever runs after the failure is shown to need no memory of its own.
//
// Only what the program's own code asks for is counted and fails: its objects, the standard library's
// containers and texts, Qt's objects it makes (new QLineEdit). What Qt's libraries ask for inside their own
// code is not: Qt's GUI libraries are built without clean-ups for exceptions, so a std::bad_alloc thrown
// there unwinds through code that leaves Qt's objects half-changed, and nothing a program does afterwards
// makes them whole (a widget whose constructor ran out of memory stays in its parent's list of children
// after its memory was given back; a line edit whose text layout ran out of memory crashes when it next
// draws its cursor). Qt's texts and lists (QString, QByteArray, QList) take their memory from malloc, not
// operator new, and are not counted either.
namespace nirb::test::allocations {

// Whether this build can replace operator new: AddressSanitizer brings its own and checks that what
// malloc gave is never handed to operator delete.
bool replaceable();
// How long memory stays gone once the chosen allocation has failed.
enum class Failing {
    Once,       // only the chosen allocation fails; later ones succeed, as when a large request was refused
    FromThenOn, // it and every later one fail, as when memory has run out for good
};
// Counts the allocations of this thread from now on, the failAt-th failing (0: none fails).
void arm(long failAt, Failing failing = Failing::Once);
// Stops counting; the number counted since arm().
long disarm();
// Whether the chosen allocation was reached and failed.
bool failed();

} // namespace nirb::test::allocations
