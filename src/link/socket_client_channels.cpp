// Channels: the Channel handle, which goes through the socket it was made on, and the socket's list
// of channels that its handshake subscribes.
#include <algorithm>

#include "link/socket_client.h"
#include "platform/core/log.h"

namespace tess::link::ScClient {

Channel::Channel(const std::shared_ptr<Socket>& socket, std::string channelName)
    : channelname_(std::move(channelName)), socket_(socket), identity_(socket.get()) {}

bool Channel::isOn(const Socket* socket) const { return socket && identity_ == socket && !socket_.expired(); }

std::shared_ptr<Socket> Channel::requireSocket(const char* operation) const {
  auto s = socket_.lock();
  if (!s) Log::warning("channel {}: {} dropped, its socket is gone", channelname_, operation);
  return s;
}

Channel& Channel::Subscribe() {
  if (auto s = requireSocket("subscribe")) s->Subscribe(channelname_);
  return *this;
}

Channel& Channel::Subscribe(Ackcall ack) {
  if (auto s = requireSocket("subscribe")) s->Subscribe(channelname_, std::move(ack));
  return *this;
}

Channel& Channel::OnMessage(Listener listener) {
  if (auto s = requireSocket("handler registration")) s->OnSubscribe(channelname_, std::move(listener));
  return *this;
}

Channel& Channel::Publish(const Json& data) {
  if (auto s = requireSocket("publish")) s->Publish(channelname_, data);
  return *this;
}

Channel& Channel::Publish(const Json& data, Ackcall ack) {
  if (auto s = requireSocket("publish")) s->Publish(channelname_, data, std::move(ack));
  return *this;
}

Channel& Channel::Publish(const Fields& data) {
  if (auto s = requireSocket("publish")) s->Publish(channelname_, data);
  return *this;
}

Channel& Channel::Publish(const Fields& data, Ackcall ack) {
  if (auto s = requireSocket("publish")) s->Publish(channelname_, data, std::move(ack));
  return *this;
}

namespace {

void forget(std::vector<Channel>& list, const std::string& name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Channel& c) { return c.GetChannelName() == name; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

Channel& Channel::Unsubscribe() {
  if (auto s = requireSocket("unsubscribe")) {
    s->Unsubscribe(channelname_);
    std::lock_guard lock(s->mutex_);
    forget(s->channels_, channelname_);
  }
  return *this;
}

Channel& Channel::Unsubscribe(Ackcall ack) {
  if (auto s = requireSocket("unsubscribe")) {
    s->Unsubscribe(channelname_, std::move(ack));
    std::lock_guard lock(s->mutex_);
    forget(s->channels_, channelname_);
  }
  return *this;
}

Channel Socket::CreateChannel(const std::string& name) {
  Channel channel(shared_from_this(), name);
  std::lock_guard lock(mutex_);
  channels_.push_back(channel);
  return channel;
}

std::vector<Channel> Socket::GetChannels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

std::optional<Channel> Socket::GetChannelByName(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (const auto& c : channels_) {
    if (c.GetChannelName() == name) return c;
  }
  return std::nullopt;
}

void Socket::SubscribeChannels() {
  for (const auto& c : GetChannels()) Subscribe(c.GetChannelName());
}

}  // namespace tess::link::ScClient
