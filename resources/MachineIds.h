#pragma once
// Ids of the machine dialogs (laser on, homing, I/O settings, the automation commands, the label
// printer, the multi-file queue, About) and their texts.

enum MachineDialogIds : unsigned
{
    IDD_DELAY_CMD = 155,
    IDD_INPUT_CMD = 156,
    IDD_OUTPUT_CMD = 157,
    IDD_R_AXIS_CMD = 158,
    IDD_XY_AXIS_CMD = 159,
    IDD_Z_AXIS_CMD = 160,
    IDD_LASER_ON = 252,
    IDD_HOMING = 296,
    IDD_IO_SETTING = 348,
    IDD_PRINTER_SETTINGS = 352,
    IDD_MULTI_FILE = 6200,
    IDD_ABOUT = 6201,
};

enum MachineControlIds : unsigned
{
    // Command dialogs 155-160.
    IDC_CMD_LABEL_1 = 1001, ///< the first label of a command dialog, 1002 the second ...
    IDC_CMD_UNIT_1 = 1011,
    IDC_CMD_GROUP = 1021,
    IDC_CMD_OK = 1,
    IDC_CMD_CANCEL = 2,
    IDC_DELAY_EDIT = 1056,
    IDC_INPUT_FIRST = 1316,  ///< IN1 .. IN8: 1316 .. 1323
    IDC_OUTPUT_FIRST = 1063, ///< OUT1 .. OUT6: 1063 .. 1068
    IDC_OUTPUT_7 = 1069,
    IDC_OUTPUT_8 = 1070,
    IDC_OUTPUT_PULSE_WIDTH = 1071,
    IDC_OUTPUT_LEVEL = 1092,
    IDC_OUTPUT_PULSE = 1094,
    IDC_R_ANGLE = 1073,
    IDC_XY_END_X = 1055,
    IDC_XY_END_Y = 1056,
    IDC_XY_START_X = 1074,
    IDC_XY_START_Y = 1075,
    IDC_Z_START = 1053,
    IDC_Z_END = 1054,
    // Laser on 252.
    IDC_LASER_X = 1644,
    IDC_LASER_Y = 1645,
    IDC_LASER_FREQUENCY = 1646,
    IDC_LASER_DUTY = 1648,
    IDC_LASER_ENERGY = 1649,
    IDC_LASER_ON = 1655,
    IDC_LASER_OFF = 1656,
    IDC_LASER_LABEL_X = 1660, ///< labels of the five fields: X, Y, frequency, duty, energy
    IDC_LASER_LABEL_Y = 1661,
    IDC_LASER_LABEL_FREQUENCY = 1662,
    IDC_LASER_LABEL_DUTY = 1663,
    IDC_LASER_LABEL_ENERGY = 1664,
    // Homing 296.
    IDC_HOMING_STOP = 1,
    IDC_HOMING_TEXT = 1001,
    // I/O settings 348.
    IDC_IO_READY = 1945,
    IDC_IO_BUSY = 1949,
    IDC_IO_END = 1953,
    IDC_IO_PULSE_WIDTH = 1956,
    IDC_IO_START = 1960,
    IDC_IO_STOP = 1967,
    IDC_IO_GROUP_READY = 1970, ///< groups Ready, Busy, End, Start, Stop: 1970 .. 1974
    IDC_IO_LABEL_PORT = 1975,  ///< "输出端口" / "端口" labels: 1975 .. 1979
    IDC_IO_LABEL_WIDTH = 1980,
    IDC_IO_LABEL_MS = 1981,
    // Printer 352.
    IDC_PRINT_PAGES = 1982,
    IDC_PRINT_ENABLE = 1983,
    IDC_PRINT_NAME = 1985,
    IDC_PRINT_BAR_TYPE = 2010,
    IDC_PRINT_WEIGHT = 2012,
    IDC_PRINT_SHAPE = 2014,
    IDC_PRINT_ANGLE = 2016,
    IDC_PRINT_TRUETYPE = 2017,
    IDC_PRINT_TYPE = 2018,
    // Multi-file queue.
    IDC_QUEUE_LIST = 6210,
    IDC_QUEUE_ADD = 6211,
    IDC_QUEUE_REMOVE = 6212,
    IDC_QUEUE_UP = 6213,
    IDC_QUEUE_DOWN = 6214,
    IDC_QUEUE_COUNT = 6215,
    IDC_QUEUE_START = 6216,
    IDC_QUEUE_STOP = 6217,
    IDC_QUEUE_CLOSE = 6218,
    IDC_QUEUE_STATE = 6219,
    IDC_QUEUE_LABEL_COUNT = 6220,
    // About.
    IDC_ABOUT_TEXT = 6230,
    IDC_ABOUT_LIBRARIES = 6231,
};

enum MachineStringIds : unsigned
{
    IDS_OUT_OF_RANGE = 61494,          ///< "超出范围!"
    IDS_NO_OUTPUT = 61620,             ///< "NULL", the I/O combos' first entry
    IDS_HOMING_TIMEOUT = 62701,        ///< %1 the axis letter, %2 seconds
    IDS_QUEUE_FILE_UNREADABLE = 62702, ///< %1 the file
    IDS_QUEUE_FULL = 62703,            ///< %1 the largest number of files
    IDS_QUEUE_STATE_IDLE = 62704,
    IDS_QUEUE_STATE_RUNNING = 62705, ///< %1 file number, %2 files, %3 the file, %4 its count
    IDS_QUEUE_STATE_DONE = 62706,
    IDS_QUEUE_STATE_STOPPED = 62707,
    IDS_QUEUE_COUNT_RANGE = 62708,
    IDS_HOMING_RUNNING = 62709, ///< %1 the axis letter
    IDS_ABOUT_TITLE = 62710,
};
