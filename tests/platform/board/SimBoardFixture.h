/*
 * Gives a test an open board with a 300 mm field and pen 0 in force, on a clock that moves only
 * when the test advances it. A test calls Ready, sends its commands, ends them with WriteDataEnd
 * and then calls AdvanceClock. Calling Connect again replaces the board, and with it the lists and
 * records of the old one.
 */
#pragma once
// A connected simulated board on the virtual clock with pen 0 downloaded with round numbers.

#include "SimBoard.h"

#include <gtest/gtest.h>

#include <memory>

class SimBoardTest : public ::testing::Test
{
protected:
    static CSimBoard::Settings VirtualSettings()
    {
        CSimBoard::Settings s;
        s.virtualClock = true;
        return s;
    }

    void SetUp() override { Connect(VirtualSettings()); }

    void Connect(CSimBoard::Settings settings)
    {
        board = std::make_unique<CSimBoard>(std::move(settings));
        ASSERT_EQ(board->OpenUSB_Board(0, 0), 0);
        ASSERT_TRUE(board->SetSystemParameters(300, 300, 0.03, 0.2, false, false, false, 0));
        pen.markSpeed = 1000.0f;
        pen.jumpSpeed = 2000.0f;
        pen.jumpDelay = 100.0f;
        pen.laserOnDelay = 50.0f;
        pen.laserOffDelay = 60.0f;
        pen.cornerDelay = 10.0f;
        pen.frequency = 20.0f;
        // The order matters: SetMarkParameter only stores a pending record, and the download puts
        // it into force.
        ASSERT_TRUE(board->SetMarkParameter(0, 1, 0, pen));
        ASSERT_TRUE(board->DownloadMarkParameters());
        ASSERT_TRUE(board->SetFirstMarkParameter(0));
    }

    /// Opens a mark list with the data thread running.
    void Ready(bool preview = false)
    {
        ASSERT_TRUE(preview ? board->ReadyPreview() : board->ReadyMark());
        ASSERT_TRUE(board->StartReadDataThread());
    }

    int Vector(std::initializer_list<double> xy)
    {
        std::vector<double> x, y;
        // Coordinates come as x, y pairs; the number of values must be even, or the last step
        // would read past the end.
        for (auto it = xy.begin(); it != xy.end(); it += 2) {
            x.push_back(*it);
            y.push_back(*(it + 1));
        }
        return board->MarkCommand_Vector(static_cast<int>(x.size()), x.data(), y.data());
    }

    std::unique_ptr<CSimBoard> board;
    BoardPenParameters pen;
};
