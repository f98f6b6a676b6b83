#pragma once
// VX_NumberName: the name a job gives a new object, its serial number in decimal. A large
// import names a million members "1" to "1000000"; a string of its own would cost each of them
// a 48-byte heap block beside the object. These names instead point into one table of the
// numbers' texts, made in ranges of 4,096 numbers as they are first asked for and kept for the
// process's life (16 bytes a number up to 10,000,000), so copies of a name stay valid anywhere.
// Any thread may call it.

#include <QString>

#include <cstdint>

/// The same text as QString::number(n); from the table for n below 2^26, its own string above.
QString VX_NumberName(std::uint32_t n);
