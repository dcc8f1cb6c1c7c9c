/*
 * Pins down the text framing of two nested layers: an engine packet is one type digit and a
 * payload, and the payload of a message is itself a socket packet. Literal frames go through the
 * decoders, whose result is empty on refusal; the encoders are checked against exact text and by
 * decoding their output again. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include "engine/net/SocketIOCodec.h"

namespace kyx {
namespace {

using Json = nlohmann::ordered_json;

TEST(SocketIOCodec, DecodesTheEngineIoPacketTypes) {
    auto open = DecodeEnginePacket(
        R"(0{"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":5000})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->type, EnginePacketType::Open);
    auto hs = DecodeHandshake(open->payload);
    ASSERT_TRUE(hs);
    EXPECT_EQ(hs->sid, "abc");
    EXPECT_EQ(hs->pingInterval, 300);
    EXPECT_EQ(hs->pingTimeout, 200);
    EXPECT_EQ(hs->maxPayload, 5000);
    EXPECT_EQ(DecodeEnginePacket("2")->type, EnginePacketType::Ping);
    // Only the first digit belongs to the outer layer: the 4 is taken off, and the payload keeps
    // the 2, which is the socket packet's own type.
    EXPECT_EQ(DecodeEnginePacket("42[\"a\"]")->payload, "2[\"a\"]");
    EXPECT_EQ(EncodeEnginePacket(EnginePacketType::Pong), "3");

    for (const char* bad : {"", "7", "x", "\xff"}) EXPECT_FALSE(DecodeEnginePacket(bad)) << bad;
    // Valid JSON is not enough for a handshake: the root must be an object with a text sid, and a
    // negative interval or a timeout given as text is refused too.
    for (const char* bad : {"", "[]", "{}", R"({"sid":1})", R"({"sid":"a","pingInterval":-5})",
                            R"({"sid":"a","pingTimeout":"9"})"})
        EXPECT_FALSE(DecodeHandshake(bad)) << bad;
}

TEST(SocketIOCodec, DecodesSocketIoPackets) {
    struct Case {
        const char* text;
        SocketPacketType type;
        const char* nsp;
        int64_t id;  // -1: none
        const char* data;
    };
    // After the type digit come an optional namespace, closed by a comma unless the text ends
    // there, an optional id and the JSON data. So 2/chat,12["m"] is type 2, namespace /chat, id
    // 12. Leading zeros in an id do not count, so 2007["m"] has id 7, and missing data comes back
    // as JSON null.
    const Case cases[] = {
        {"0", SocketPacketType::Connect, "/", -1, "null"},
        {R"(0{"sid":"x"})", SocketPacketType::Connect, "/", -1, R"({"sid":"x"})"},
        {"0/admin,", SocketPacketType::Connect, "/admin", -1, "null"},
        {"1", SocketPacketType::Disconnect, "/", -1, "null"},
        {"1/admin", SocketPacketType::Disconnect, "/admin", -1, "null"},
        {R"(2["hello",{"z":1,"a":2}])", SocketPacketType::Event, "/", -1, R"(["hello",{"z":1,"a":2}])"},
        {R"(2/chat,12["m"])", SocketPacketType::Event, "/chat", 12, R"(["m"])"},
        {R"(2007["m"])", SocketPacketType::Event, "/", 7, R"(["m"])"},
        {R"(31[])", SocketPacketType::Ack, "/", 1, "[]"},
        {R"(3/chat,9["ok",1])", SocketPacketType::Ack, "/chat", 9, R"(["ok",1])"},
        {R"(4{"message":"unauthorized"})", SocketPacketType::ConnectError, "/", -1,
         R"({"message":"unauthorized"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto p = DecodeSocketPacket(c.text, &error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->nsp, c.nsp);
        EXPECT_EQ(p->id.value_or(-1), c.id);
        // Comparing the dumped text also checks key order: "z" has to stay ahead of "a", which a
        // container sorting its keys would swap.
        EXPECT_EQ(p->data.dump(), c.data);
    }
}

TEST(SocketIOCodec, RefusesMalformedSocketIoPackets) {
    const char* bad[] = {
        "",
        "9",
        "x[]",
        "2",                                          // event without arguments
        "2[",                                         // truncated JSON
        "2[1,2]",                                     // event name not a text
        "2[]",                                        // empty argument list
        R"(2{"a":1})",                                // not an array
        "3[]",                                        // ack without id
        "31{}",                                       // ack arguments not an array
        "2999999999999999999999[\"a\"]",              // id beyond any integer
        "29007199254740993[\"a\"]",                   // id beyond 2^53 - 1
        "0[1]",                                       // connect payload not an object
        "4",                                          // connect error without message
        R"(51-["a",{"_placeholder":true,"num":0}])",  // binary attachments
        "2[\"a\"]trailing",
        "11051 1",  // a disconnect carries nothing (a number would merge with an id)
    };
    for (const char* text : bad) {
        // Fresh for each input, so a message left by an earlier refusal cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(DecodeSocketPacket(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Nesting: deep enough for any payload, refused beyond that (brackets inside texts do not count).
    auto nested = [](int depth) {
        // The argument list itself is level one, so depth - 1 brackets follow: nested(3) gives
        // 2["e",[[]]].
        return "2[\"e\"," + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "]";
    };
    EXPECT_TRUE(DecodeSocketPacket(nested(64)));
    EXPECT_FALSE(DecodeSocketPacket(nested(65)));
    EXPECT_FALSE(DecodeSocketPacket("2[\"e\"," + std::string(100000, '[') + std::string(100000, ']') + "]"));
    // The escaped quote stays inside the text. A bracket counter that took it for the end would
    // read the next quote as a new opening and miss the final bracket.
    EXPECT_TRUE(DecodeSocketPacket("2[\"e\",\"" + std::string(200, '[') + "\\\"\"]"));
}

TEST(SocketIOCodec, EncodedEventsDecodeToTheSameArgumentsInTheSameKeyOrder) {
    Json args =
        Json::array({Json::parse(R"({"name":"Ann","avatar":"3","mmr":1000,"level":2,"experience":50})"), "x",
                     1.5, nullptr, Json::array({true})});
    struct Case {
        const char* nsp;
        // Id 0 is a real id, distinct from none, so it must appear in the frame.
        std::optional<int64_t> id;
        const char* prefix;
    };
    for (const Case& c : {Case{"/", std::nullopt, "42[\"play\","}, Case{"/", 5, "425[\"play\","},
                          Case{"/game", 0, "42/game,0[\"play\","}}) {
        std::string frame = EncodeEventFrame(c.nsp, "play", args, c.id);
        EXPECT_EQ(frame.rfind(c.prefix, 0), 0u) << frame;
        auto engine = DecodeEnginePacket(frame);
        ASSERT_TRUE(engine);
        auto p = DecodeSocketPacket(engine->payload);
        ASSERT_TRUE(p) << frame;
        EXPECT_EQ(p->nsp, c.nsp);
        EXPECT_EQ(p->id, c.id);
        EXPECT_EQ(p->data[0], "play");
        // Element 0 is the event name, so only what follows it must equal the arguments passed in.
        Json back(p->data.begin() + 1, p->data.end());
        EXPECT_EQ(back.dump(), args.dump());
    }
    // One non-array value is one argument; text that is not UTF-8 is replaced, not thrown.
    EXPECT_EQ(EncodeEventFrame("/", "e", Json("solo")), R"(42["e","solo"])");
    EXPECT_EQ(EncodeEventFrame("/", "e", Json::array()), R"(42["e"])");
    // The byte 0xFF never occurs in UTF-8, and the JSON library's dump throws on it by default.
    EXPECT_NO_THROW(EncodeEventFrame("/", "e", Json("bad \xff byte")));
}

TEST(SocketIOCodec, EncodesTheConnectAndAckPackets) {
    SocketPacket connect;
    connect.type = SocketPacketType::Connect;
    connect.data = Json{{"token", "t"}};
    EXPECT_EQ(EncodeSocketPacket(connect), R"(0{"token":"t"})");
    connect.nsp = "/admin";
    // Null data is left out altogether, but the comma still closes the namespace.
    connect.data = nullptr;
    EXPECT_EQ(EncodeSocketPacket(connect), "0/admin,");
    SocketPacket ack;
    ack.type = SocketPacketType::Ack;
    ack.id = 12;
    ack.data = Json::array({"ok"});
    EXPECT_EQ(EncodeSocketPacket(ack), R"(312["ok"])");
}

}  // namespace
}  // namespace kyx
