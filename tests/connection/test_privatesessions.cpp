// Private sessions between two copies: what goes over the wire, what a man
// in the middle gets to see, and what peers of the old wire, hostile or
// not, get from a copy that can go private.

#include "Relays.h"
#include "SessionPeers.h"
#include "access/Identity.h"
#include "board/Board.h"
#include "board/BoardCodec.h"
#include "board/Scrivet.h"
#include "connection/Connection.h"
#include "connection/PrivateLink.h"
#include "shell/CommandControl.h"
#include "support/Session.h"
#include "transfer/ProgressModel.h"
#include "transfer/Transfer.h"
#include "wire/LiveTyping.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vonnel::test {
namespace {

PrivateLink& link(TestCopy& c) { return c.frm().connection().privateLink(); }
Privacy privacy(TestCopy& c) { return link(c).privacy(); }

// Calls the copy listening on port (a relay, or the callee itself) and has
// the callee take the call.
bool callThrough(TestCopy& caller, TestCopy& callee, quint16 port)
{
    callee.set(QStringLiteral("Auto Accept Connection"), QStringLiteral("1"));
    Winsock& out = caller.frm().session().winsock(0);
    out.Close();
    out.setLocalPort(0);
    out.Connect(QStringLiteral("127.0.0.1"), port);
    return waitUntil([&] {
        return callee.frm().session().IsConnected() && caller.frm().session().IsConnected();
    }, 8000);
}

bool settled(TestCopy& a, TestCopy& b)
{
    return waitUntil([&] {
        return privacy(a) != Privacy::Agreeing && privacy(a) != Privacy::NoSession &&
               privacy(b) != Privacy::Agreeing && privacy(b) != Privacy::NoSession;
    }, 8000);
}

// A copy that listens on its own port while the test's callers reach it
// through a relay on another.
struct Behind {
    quint16 own = freePort();
};

TEST(PrivateSessions, TwoCopiesGoPrivateAndNothingTheyCarryCrossesInTheClear)
{
    Behind behind;
    Relay relay(behind.own, false);
    TestCopy a;
    TestCopy b(relay.port(), {{"LocalPort", QString::number(behind.own)}, {"Close Progress", "0"}});
    a.set("Close Progress", "0");
    ASSERT_TRUE(a.start() && b.start());
    ASSERT_TRUE(callThrough(a, b, relay.port()));
    ASSERT_TRUE(settled(a, b));
    ASSERT_EQ(privacy(a), Privacy::Private);
    ASSERT_EQ(privacy(b), Privacy::Private);

    // Both sides read the same short string, made of both keys.
    EXPECT_TRUE(QRegularExpression("^\\d{4} \\d{4} \\d{4} \\d{4}$").match(link(a).shortString()).hasMatch())
        << link(a).shortString().toStdString();
    EXPECT_EQ(link(a).shortString(), link(b).shortString());
    EXPECT_EQ(link(a).peerFingerprint(), link(b).identity().fingerprint());
    EXPECT_EQ(link(b).peerFingerprint(), link(a).identity().fingerprint());
    EXPECT_TRUE(link(a).suite().startsWith("TLSv1.3")) << link(a).suite().toStdString();
    // Headless, the string is a line of its own.
    EXPECT_TRUE(a.prompter().asked(link(a).shortString()));

    // Typing, a paste, a file and a board stroke.
    a.frm().typing().typeText("typed secret");
    a.clipboard().setText(" pasted secret");
    a.frm().typing().mnuEditPaste_Click();
    ASSERT_TRUE(waitUntil([&] { return b.frm().model().txtClient(0).text() == "typed secret pasted secret"; }));

    const QString source = a.file("out.bin");
    const QByteArray payload = QByteArray("file secret ") + randomBytes(200000, 7);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(payload);
    }
    const QString target = b.file("in.bin");
    a.prompter().addAnswers({"file:" + source});
    b.prompter().addAnswers({"yes", "file:" + target});
    a.frm().transfer().mnuSendFile_Click();
    ASSERT_TRUE(waitUntil([&] { return readFile(target) == payload; }, 20000));

    Scrivet& sa = a.frm().scrivet();
    sa.mnuDraw_Click();
    ASSERT_TRUE(waitUntil([&] { return b.frm().scrivet().isOpen(); }));
    sa.selectTool(BoardTool::Draw);
    sa.mouseMove(1500, 1500, false);
    sa.mouseDown(1500, 1500);
    sa.mouseMove(4500, 1500, true);
    sa.mouseUp(4500, 1500);
    ASSERT_TRUE(waitUntil([&] { return b.frm().scrivet().board().shapeCount >= 2; }));

    // On the wire: the two openings in the clear, the offer and its answer,
    // then TLS records and nothing readable.
    const QByteArray up = relay.toCallee;
    const QByteArray down = relay.toCaller;
    const qsizetype offer = up.indexOf(wire::kPrivateOffer.toByteArray());
    const qsizetype accept = down.indexOf(wire::kPrivateAccept.toByteArray());
    ASSERT_GT(offer, 0);
    ASSERT_GT(accept, 0);
    EXPECT_TRUE(up.startsWith(kVersion));
    EXPECT_TRUE(down.startsWith(kVersion));
    EXPECT_EQ(quint8(up.at(offer + wire::kPrivateOffer.size())), 0x16) << "a TLS handshake record follows";
    // (Markers of four bytes and more: shorter ones turn up in that much
    // cipher text by chance.)
    for (const QByteArray& secret :
         {QByteArray("typed"), QByteArray("secret"), QByteArray("out.bin"), payload.mid(5000, 64),
          board::kRequest.toByteArray(), board::kStroke.toByteArray(), wire::kKeyOpen.toByteArray(),
          wire::kPasteOpen.toByteArray(), wire::kDataOpen.toByteArray()}) {
        EXPECT_FALSE(up.contains(secret)) << secret.left(20).constData() << " at " << up.indexOf(secret);
        EXPECT_FALSE(down.contains(secret)) << secret.left(20).constData() << " at " << down.indexOf(secret);
    }

    // The record of the session says it was private.
    EXPECT_EQ(PrivateLink::privacyText(Privacy::Private), "Private, not verified");
}

TEST(PrivateSessions, AManInTheMiddleShowsEachSideAnotherStringAndAVerifiedPeerIsWarned)
{
    Behind behind;
    Relay man(behind.own, true);
    Caller a;
    Callee b(man.port(), {{"LocalPort", QString::number(behind.own)}});
    ASSERT_TRUE(a.started && b.started);
    TestCopy& ca = a.copy;
    TestCopy& cb = b.copy;

    // First a session without him: both compare the string and say so,
    // one through the window's routine, one through the command word.
    ASSERT_TRUE(a.call("127.0.0.1", behind.own));
    a.endCall();
    ASSERT_TRUE(settled(ca, cb));
    ASSERT_EQ(link(ca).shortString(), link(cb).shortString());
    EXPECT_TRUE(link(ca).markVerified());
    cb.frm().commands().runCommand("Cmd Verify");
    EXPECT_EQ(privacy(ca), Privacy::Verified);
    EXPECT_EQ(privacy(cb), Privacy::Verified);
    ca.frm().connection().mnuDisconnect_Click();
    ASSERT_TRUE(waitUntil([&] { return privacy(ca) == Privacy::NoSession && privacy(cb) == Privacy::NoSession; }));
    ASSERT_TRUE(waitUntil([&] { return cb.frm().session().winsock(0).State() == Winsock::sckListening; }));

    // Then through him. Whatever the caller types while the session comes
    // up waits for the keys to be checked.
    QObject::connect(&link(ca), &PrivateLink::privacyChanged, &link(ca), [&](Privacy p) {
        if (p == Privacy::Agreeing && ca.frm().session().IsConnected())
            ca.frm().typing().typeText("typed while going private");
    });
    ca.prompter().clearRecords();
    cb.prompter().clearRecords();
    ASSERT_TRUE(a.call("127.0.0.1", man.port()));
    a.endCall();
    ASSERT_TRUE(waitUntil([&] {
        return ca.prompter().asked("the peer's key has changed") && cb.prompter().asked("the peer's key has changed");
    }, 8000)) << man.toCallee.constData() << " | " << man.toCaller.constData();
    // Each side saw his key, not the other's, and the strings differ.
    EXPECT_NE(link(ca).shortString(), link(cb).shortString());
    EXPECT_EQ(link(ca).peerFingerprint(), man.callerSideFingerprint());
    // The warnings' default ends both sessions; nothing typed went out.
    ASSERT_TRUE(waitUntil([&] { return !ca.frm().session().IsConnected() && !cb.frm().session().IsConnected(); }));
    pump(200);
    EXPECT_FALSE(man.plainToCallee.contains("typed")) << man.plainToCallee.constData();
    EXPECT_FALSE(man.toCallee.contains("typed"));
    // The verified keys stay as they were.
    const std::optional<KnownPeer> known = link(ca).peerKeys().find("127.0.0.1");
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->verified);
    EXPECT_EQ(known->fingerprint, link(cb).identity().fingerprint());
}

TEST(PrivateSessions, AnOldWirePeerWithOurVersionGetsTheOfferAloneAndThenTheWireItKnows)
{
    Caller a;
    ASSERT_TRUE(a.started);
    link(a.copy).setWaits(600, 600, 2000);
    QTcpServer server;
    const quint16 port = freePort();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    QTcpSocket* peer = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        peer->write(kVersion);
    });
    ASSERT_TRUE(a.call("127.0.0.1", port));
    a.endCall();
    ASSERT_TRUE(peer);
    // The opening, and behind it the offer as the last thing for a while,
    // even with a key typed meanwhile.
    QByteArray got;
    ASSERT_TRUE(waitUntil([&] {
        got += peer->readAll();
        return got.endsWith(wire::kPrivateOffer.toByteArray());
    }, 3000)) << got.constData();
    EXPECT_TRUE(opensWithVersionFormatAndVoice(got.chopped(wire::kPrivateOffer.size())));
    a.copy.frm().typing().typeText("x");
    EXPECT_TRUE(readFor(*peer, 300).isEmpty());
    EXPECT_EQ(privacy(a.copy), Privacy::Agreeing);
    // No answer: the session goes on as the peer knows it.
    QByteArray after;
    waitUntil([&] {
        after += peer->readAll();
        return after.contains("</KEY>");
    }, 3000);
    EXPECT_TRUE(after.contains("<KEY> x <:KEY>1</KEY>")) << after.constData();
    EXPECT_EQ(privacy(a.copy), Privacy::OldWire);
    EXPECT_FALSE(a.copy.prompter().asked("Private Session"));
}

TEST(PrivateSessions, AHandshakeOfGarbageOrSilenceEndsTheSessionWithABoxAndNothingPlain)
{
    for (const bool garbage : {true, false}) {
        Callee b;
        ASSERT_TRUE(b.started);
        link(b.copy).setWaits(600, 600, 700);
        QTcpSocket peer;
        acceptRawPeer(b.copy, peer);
        peer.write(kVersion + wire::kPrivateOffer.toByteArray());
        ASSERT_EQ(readAtLeast(peer, int(wire::kPrivateAccept.size())), wire::kPrivateAccept.toByteArray());
        b.copy.frm().typing().typeText("held back");
        if (garbage)
            peer.write(randomBytes(1 << 20, 3));
        ASSERT_TRUE(waitUntil([&] { return !b.copy.frm().session().IsConnected(); }, 5000)) << garbage;
        EXPECT_TRUE(b.copy.prompter().asked("The private session could not be set up")) << garbage;
        if (!garbage)
            EXPECT_TRUE(b.copy.prompter().asked("did not finish in time"));
        const QByteArray rest = readFor(peer, 200);
        EXPECT_FALSE(rest.contains("held back")) << garbage;
        EXPECT_FALSE(rest.contains("<KEY>")) << garbage;
        EXPECT_TRUE(waitUntil([&] { return b.copy.frm().session().winsock(0).State() == Winsock::sckListening; }));
    }
}

// A caller of ours is quick: its version and offer may be in before the
// callee has done taking the call (its name lookup lets events run).
TEST(PrivateSessions, AnOfferThatCameWithTheCallIsTaken)
{
    Callee b;
    ASSERT_TRUE(b.started);
    QTcpSocket peer;
    QObject::connect(&peer, &QTcpSocket::connected, [&] { peer.write(kVersion + wire::kPrivateOffer.toByteArray()); });
    QByteArray got = acceptRawPeer(b.copy, peer);
    waitUntil([&] {
        got += peer.readAll();
        return got.endsWith(wire::kPrivateAccept.toByteArray());
    }, 3000);
    EXPECT_TRUE(got.endsWith(wire::kPrivateAccept.toByteArray())) << got.constData();
    EXPECT_TRUE(got.startsWith(kVersion));
}

// A copy that had a private session with an address, then a peer of the
// old wire from there: the user is asked before anything typed goes out,
// and by default the session ends. "Private sessions only" ends it anyway.
TEST(PrivateSessions, TheOldWireFromAPeerThatWentPrivateBeforeOrToAPrivateOnlyCopyIsStopped)
{
    {
        Caller a;
        Callee b;
        ASSERT_TRUE(a.started && b.started);
        ASSERT_TRUE(callThrough(a.copy, b.copy, b.copy.port()));
        ASSERT_TRUE(settled(a.copy, b.copy));
        ASSERT_EQ(privacy(b.copy), Privacy::Private);
        a.copy.frm().connection().mnuDisconnect_Click();
        ASSERT_TRUE(waitUntil([&] { return b.copy.frm().session().winsock(0).State() == Winsock::sckListening; }));

        QTcpSocket peer;
        const QByteArray first = acceptRawPeer(b.copy, peer);
        b.copy.frm().typing().typeText("not for you");
        peer.write("!ver. Other 1.0.0 ver!");
        ASSERT_TRUE(waitUntil([&] { return !b.copy.frm().session().IsConnected(); }, 5000));
        EXPECT_TRUE(b.copy.prompter().asked("now offers only the old wire"));
        EXPECT_FALSE((first + readFor(peer, 200)).contains("not for you"));
    }
    {
        Callee b(0, {{"Private Sessions Only", "1"}});
        ASSERT_TRUE(b.started);
        QTcpSocket peer;
        acceptRawPeer(b.copy, peer);
        peer.write("!ver. Other 1.0.0 ver!");
        ASSERT_TRUE(waitUntil([&] { return !b.copy.frm().session().IsConnected(); }, 5000));
        EXPECT_TRUE(b.copy.prompter().asked("only private sessions are taken"));
    }
}

TEST(PrivateSessions, ACalleeThatStaysPlainDeclinesAtOnce)
{
    Caller a;
    Callee b(0, {{"Private Sessions", "0"}});
    ASSERT_TRUE(a.started && b.started);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(callThrough(a.copy, b.copy, b.copy.port()));
    ASSERT_TRUE(settled(a.copy, b.copy));
    EXPECT_LT(t.elapsed(), 2000) << "the caller does not wait out the answer's time";
    EXPECT_EQ(privacy(a.copy), Privacy::OldWire);
    EXPECT_EQ(privacy(b.copy), Privacy::OldWire);
    a.copy.frm().typing().typeText("plain");
    EXPECT_TRUE(waitUntil([&] { return b.copy.frm().model().txtClient(0).text() == "plain"; }));
}

TEST(Identity, IsMadeOnceKeptPrivateAndMadeAnewOnRequest)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    Identity first(folder);
    ASSERT_TRUE(first.load());
    EXPECT_EQ(QFile::permissions(first.keyPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                     QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2}:){31}[0-9A-F]{2}$").match(first.fingerprint()).hasMatch());

    Identity again(folder);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.fingerprint(), first.fingerprint());

    // A damaged key file is replaced, not used.
    {
        QFile f(first.keyPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n");
    }
    Identity damaged(folder);
    ASSERT_TRUE(damaged.load());
    EXPECT_NE(damaged.fingerprint(), first.fingerprint());

    const QString before = damaged.fingerprint();
    ASSERT_TRUE(damaged.renew());
    EXPECT_NE(damaged.fingerprint(), before);

    // The short string is the same from either side and changes with either key.
    const QString s = shortAuthString(first.certificate(), damaged.certificate());
    EXPECT_EQ(s, shortAuthString(damaged.certificate(), first.certificate()));
    Identity other(folder + "o-");
    ASSERT_TRUE(other.load());
    EXPECT_NE(s, shortAuthString(first.certificate(), other.certificate()));
    EXPECT_TRUE(shortAuthString(first.certificate(), QSslCertificate()).isEmpty());
}

TEST(PrivateSessions, OnlyOurVersionTextsAreOfferedToAndWordsCountOnlyAtTheEndOfARead)
{
    EXPECT_TRUE(PrivateLink::canGoPrivate("Vonnel 3.0.0"));
    EXPECT_TRUE(PrivateLink::canGoPrivate(" Vonnel 12.1.7 "));
    EXPECT_FALSE(PrivateLink::canGoPrivate("Vonnel 2.9.9"));
    EXPECT_FALSE(PrivateLink::canGoPrivate("Other 3.0.0"));
    EXPECT_FALSE(PrivateLink::canGoPrivate("Vonnel 3.0.0 beta"));
    EXPECT_FALSE(PrivateLink::canGoPrivate(""));

    // A copy that takes no call has no word to take: arrivals pass whole.
    TestCopy c;
    ASSERT_TRUE(c.start());
    const QByteArray offer = wire::kPrivateOffer.toByteArray();
    EXPECT_EQ(link(c).takeWord("a" + offer), "a" + offer);
    // As a callee, only an offer that ends the read is one.
    link(c).calleeOpened();
    EXPECT_EQ(link(c).takeWord(offer + "b"), offer + "b");
    EXPECT_EQ(link(c).takeWord(wire::kPrivateAccept.toByteArray()), wire::kPrivateAccept.toByteArray());
}

}  // namespace
}  // namespace vonnel::test
