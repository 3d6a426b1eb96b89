#pragma once

// Makes one chosen allocation fail, as running out of memory does, for a test that steps the failure
// through every allocation a command makes. The program's operator new (every form) is replaced in the
// test program that links allocation_failure.cpp: armed, it counts the allocations the arming thread makes
// and throws std::bad_alloc (the nothrow forms give nullptr) at the chosen one; later ones succeed again,
// so that what runs after the failure (unwinding, the message) sees memory as it was.
//
// Qt's texts and lists (QString, QByteArray, QList) take their memory from malloc, not operator new, so
// their allocations are not counted; everything the standard library and Qt's objects allocate is.
namespace nirb::test::allocations {

// Whether this build can replace operator new: AddressSanitizer brings its own and checks that what
// malloc gave is never handed to operator delete.
bool replaceable();
// Counts the allocations of this thread from now on, the failAt-th failing (0: none fails).
void arm(long failAt);
// Stops counting; the number counted since arm().
long disarm();
// Whether the chosen allocation was reached and failed.
bool failed();

} // namespace nirb::test::allocations
