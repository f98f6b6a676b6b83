/*
 * Defines one integer command id as a compile-time constant, including nothing.
 */
#pragma once

constexpr int ID_FILE_NEW = 57600;
