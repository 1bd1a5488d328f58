/*
 * Stands in for the USB layer under the driver, so that tests run without hardware and without
 * real waiting. Bytes written to endpoint 0x01 pass through the frame reader to the engine, and
 * its outputs queue up in amIn until reads on another endpoint take them. Tests set the public
 * fields to choose what the device reports or refuses. Close resets just the open flag, so queued
 * answers, a partial frame and a cut last into the next opening.
 */
#pragma once
// A USB stack that holds one simulated device: each bulk OUT transfer goes
// to the simulator as frames, each bulk IN transfer takes one of its answers.

#include "driver/UsbBackend.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimFrame.h"

#include <libusb.h>

#include <cstring>
#include <deque>
#include <vector>

class SimUsbBackend : public UsbBackend
{
public:
    explicit SimUsbBackend(SimEngine& rxEngine) : rmEngine(rxEngine) {}

    bool Open(uint16_t axVendor, uint16_t axProduct) override
    {
        // Recorded before the check, so refused attempts can be seen too.
        amOpened.push_back({axVendor, axProduct});
        amIsOpen = amPlugged && axVendor == amVendor && axProduct == amProduct;
        return amIsOpen;
    }
    int GetConfiguration(int& rxConfiguration) override
    {
        rxConfiguration = amConfiguration;
        return 0;
    }
    int SetConfiguration(int axConfiguration) override
    {
        // A refused change leaves the old value, so the next opening meets the same mismatch.
        if (amSetConfigurationError == 0)
            amConfiguration = axConfiguration;
        return amSetConfigurationError;
    }
    int ClaimInterface(int axInterface) override
    {
        return amHasInterface && axInterface == 0 ? 0 : LIBUSB_ERROR_NOT_FOUND;
    }
    int BulkTransfer(unsigned char axEndpoint, unsigned char* pxData, int axLength, int& rxTransferred,
                     unsigned axTimeoutMs) override
    {
        rxTransferred = 0;
        if (amCut)
            return LIBUSB_ERROR_NO_DEVICE;
        if (axEndpoint == 0x01)
        {
            amReader.Feed(reinterpret_cast<const char*>(pxData), std::size_t(axLength));
            std::string alPayload;
            // One transfer may complete several frames or none; the reader keeps an unfinished one
            // for the next transfer.
            while (amReader.Next(alPayload))
                for (const auto& rlOut : rmEngine.Handle(alPayload))
                {
                    // The write that triggers the cut still succeeds; the transfers after it fail.
                    if (rlOut.amCut)
                        amCut = true;
                    else
                        amIn.push_back(rlOut);
                }
            rxTransferred = axLength;
            return 0;
        }
        // Nothing sleeps: a delay of 5000 against a timeout of 1000 fails at once. The late answer
        // is dropped, so it can't pass for the reply to a later command.
        if (amIn.empty() || amIn.front().amDelayMs > axTimeoutMs)
        {
            if (!amIn.empty())
                amIn.pop_front();
            return LIBUSB_ERROR_TIMEOUT;
        }
        std::string alBytes = amIn.front().amBytes;
        amIn.pop_front();
        // Bytes beyond the caller's buffer are lost, as the answer has already left the queue.
        rxTransferred = int(std::min<std::size_t>(alBytes.size(), std::size_t(axLength)));
        std::memcpy(pxData, alBytes.data(), std::size_t(rxTransferred));
        return 0;
    }
    void Close() override { amIsOpen = false; }

    // Bytes waiting on the IN endpoint before any command.
    void Pending(const std::string& rxBytes) { amIn.push_back({rxBytes}); }

    SimEngine& rmEngine;
    SimFrame::Reader amReader;
    std::deque<SimEngine::Output> amIn;
    std::vector<std::pair<uint16_t, uint16_t>> amOpened;
    uint16_t amVendor = 0xF055, amProduct = 0x3040;
    bool amPlugged = true, amHasInterface = true, amIsOpen = false, amCut = false;
    int amConfiguration = 1;
    int amSetConfigurationError = 0; // a libusb error of setting the configuration
};
