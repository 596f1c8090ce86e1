#pragma once
// Transfers of X selections (the clipboard and drag and drop share them): converting a selection
// onto our hidden window and reading the answer, answering other clients' requests with bytes or
// atoms, and the incremental (INCR) protocol both ways for data larger than one request. Xlib stays
// out of this header: the display, atoms, windows and events pass as opaque values. Internal to
// platform/win.
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wincore {

class TSelectionTransfer {
public:
  // `ownWindow` tells whether an X window is one of ours (its events reach us already).
  TSelectionTransfer(void* display, unsigned long helper, std::function<bool(unsigned long)> ownWindow);
  TSelectionTransfer(const TSelectionTransfer&) = delete;
  TSelectionTransfer& operator=(const TSelectionTransfer&) = delete;

  unsigned long Intern(const std::string& name);
  std::string AtomName(unsigned long atom);
  // A server time stamp: the time of a property change on the helper window.
  unsigned long ServerTime();
  // The bytes at most one request carries; larger answers go incrementally.
  std::size_t ChunkSize() const { return FChunk; }

  // What the owner of `selection` gives as `target`, read incrementally where it sends INCR;
  // nullopt where it refuses or does not answer in time.
  std::optional<std::string> Receive(unsigned long selection, unsigned long target, unsigned long time);

  // Answers a SelectionRequest event: `answer` writes the target onto (requestor, property) with
  // SendBytes or SendAtoms and tells whether it could; the requestor then hears of the outcome.
  using TAnswer = std::function<bool(unsigned long requestor, unsigned long property, unsigned long target)>;
  void Serve(const void* request, const TAnswer& answer);
  void SendBytes(unsigned long requestor, unsigned long property, unsigned long type, std::string bytes);
  void SendAtoms(unsigned long requestor, unsigned long property, const std::vector<unsigned long>& atoms);

  // True where the event belongs to an incremental answer in progress (and was handled).
  bool HandleEvent(const void* xevent);

private:
  // Data being handed to a requestor in chunks.
  struct TOutgoing {
    unsigned long Requestor = 0;
    unsigned long Property = 0;
    unsigned long Type = 0;
    std::string Bytes;
    std::size_t Offset = 0;
    bool Foreign = true;   // we selected PropertyChangeMask on another client's window
  };

  bool ReadProperty(unsigned long property, unsigned long& type, std::string& bytes);

  void* FDisplay;
  unsigned long FHelper;
  std::function<bool(unsigned long)> FOwnWindow;
  std::size_t FChunk;
  std::list<TOutgoing> FOutgoing;
  std::map<std::string, unsigned long> FAtoms;
};

}  // namespace wincore
