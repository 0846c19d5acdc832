/*
 * Connects when constructed, turns SQL text into reusable prepared statements and runs them row by
 * row inside one lazily opened transaction. A caller prepares a statement, executes it once for
 * each row and then commits; rows not committed are rolled back on destruction. Library calls made
 * through the shared status wrapper report failure by throwing, and the public operations turn
 * that into a standard runtime error.
 */
#pragma once

// Statements through the Firebird client library itself, without the project's facade: the
// baseline of work that writes many rows. Each statement is prepared once; its message is laid
// out as the engine declares the parameters, and a row's values are written straight into it.

#include <firebird/Interface.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bench {

class BareStatements
{
public:
    // Belongs to the BareStatements that made it and is destroyed with it, so a reference to it
    // must not outlive that object.
    struct Prepared
    {
        Firebird::IStatement *statement = nullptr;
        Firebird::IMessageMetadata *input = nullptr;
        std::vector<unsigned char> message;
    };

    // `database` as the facade takes it: a path for the embedded engine, or host:path.
    explicit BareStatements(const QString &database)
        : m_master(Firebird::fb_get_master_interface()), m_status(m_master->getStatus()), m_wrap(m_status),
          m_util(m_master->getUtilInterface())
    {
        call([&] {
            Firebird::IXpbBuilder *dpb =
                m_util->getXpbBuilder(&m_wrap, Firebird::IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&m_wrap, isc_dpb_user_name, "SYSDBA");
            // The connection character set matches the toUtf8() conversions used for SQL text and
            // string values.
            dpb->insertString(&m_wrap, isc_dpb_lc_ctype, "UTF8");
            Firebird::IProvider *provider = m_master->getDispatcher();
            const QByteArray name = database.toUtf8();
            m_attachment = provider->attachDatabase(&m_wrap, name.constData(), dpb->getBufferLength(&m_wrap),
                                                    dpb->getBuffer(&m_wrap));
            provider->release();
            dpb->dispose();
        });
    }

    ~BareStatements()
    {
        // Statements go first, while the attachment they were prepared on still exists.
        for (Prepared *p : m_prepared) {
            p->input->release();
            p->statement->free(&m_wrap);
            delete p;
        }
        if (m_transaction)
            m_transaction->rollback(&m_wrap);
        if (m_attachment)
            m_attachment->detach(&m_wrap);
        m_status->dispose();
    }

    // The returned reference stays valid when more statements are prepared, because the list holds
    // pointers and the objects never move. Preparing also commits whatever transaction is open,
    // including rows executed before it.
    Prepared &prepare(const QString &sql)
    {
        auto p = std::make_unique<Prepared>();
        call([&] {
            const QByteArray text = sql.toUtf8();
            start();
            p->statement = m_attachment->prepare(&m_wrap, m_transaction, 0, text.constData(), 3,
                                                 Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            p->input = p->statement->getInputMetadata(&m_wrap);
            p->message.resize(p->input->getMessageLength(&m_wrap));
        });
        commit();
        // Ownership is given up only after the pointer is stored, so a failing push_back still
        // frees the object.
        m_prepared.push_back(p.get());
        return *p.release();
    }

    // Values match parameters by position, and the list must supply one for each parameter, since
    // the message buffer is reused from row to row. The row stays uncommitted until commit() or
    // the next prepare().
    void execute(Prepared &p, const QVariantList &values)
    {
        call([&] {
            start();
            for (unsigned i = 0; i < unsigned(values.size()); ++i)
                write(p, i, values[int(i)]);
            p.statement->execute(&m_wrap, m_transaction, p.input, p.message.data(), nullptr, nullptr);
        });
    }

    // Does nothing without an open transaction. If the commit throws, the pointer is kept and the
    // destructor rolls back.
    void commit()
    {
        if (m_transaction)
            call([&] { m_transaction->commit(&m_wrap); });
        m_transaction = nullptr;
    }

private:
    // Only Firebird exceptions are translated; others, such as the unsupported type error from
    // write(), pass through unchanged.
    template<typename F>
    void call(F work)
    {
        try {
            work();
        } catch (const Firebird::FbException &e) {
            char text[1024];
            m_util->formatStatus(text, sizeof text, e.getStatus());
            throw std::runtime_error(text);
        }
    }

    // Read committed, as the program writes: rows another connection removed and committed
    // before may be inserted again.
    void start()
    {
        // An open transaction is reused, so many rows share one commit.
        if (m_transaction)
            return;
        Firebird::IXpbBuilder *tpb = m_util->getXpbBuilder(&m_wrap, Firebird::IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&m_wrap, isc_tpb_write);
        tpb->insertTag(&m_wrap, isc_tpb_read_committed);
        tpb->insertTag(&m_wrap, isc_tpb_rec_version);
        tpb->insertTag(&m_wrap, isc_tpb_wait);
        m_transaction = m_attachment->startTransaction(&m_wrap, tpb->getBufferLength(&m_wrap), tpb->getBuffer(&m_wrap));
        tpb->dispose();
    }

    void write(Prepared &p, unsigned i, const QVariant &v)
    {
        unsigned char *at = p.message.data() + p.input->getOffset(&m_wrap, i);
        // The null flag is a separate short beside the value: -1 for null, 0 otherwise. It is set
        // for every row, so a flag from the previous row cannot linger.
        auto *null = reinterpret_cast<short *>(p.message.data() + p.input->getNullOffset(&m_wrap, i));
        *null = v.isNull() ? -1 : 0;
        if (v.isNull())
            return;
        // The lowest bit only marks a nullable parameter, so it is masked off: 449 becomes 448,
        // SQL_VARYING.
        switch (p.input->getType(&m_wrap, i) & ~1u) {
        case SQL_SHORT:
            *reinterpret_cast<ISC_SHORT *>(at) = ISC_SHORT(v.toInt());
            break;
        case SQL_LONG:
            *reinterpret_cast<ISC_LONG *>(at) = ISC_LONG(v.toInt());
            break;
        case SQL_INT64:
            *reinterpret_cast<ISC_INT64 *>(at) = ISC_INT64(v.toLongLong());
            break;
        case SQL_DOUBLE:
            *reinterpret_cast<double *>(at) = v.toDouble();
            break;
        case SQL_TYPE_DATE:
            *reinterpret_cast<ISC_DATE *>(at) = date(v.toDate());
            break;
        case SQL_TIMESTAMP: {
            const QDateTime t = v.toDateTime();
            auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(at);
            ts->timestamp_date = date(t.date());
            // Firebird counts fractions in ten-thousandths of a second, so 250 ms is passed as
            // 2500.
            ts->timestamp_time = m_util->encodeTime(unsigned(t.time().hour()), unsigned(t.time().minute()),
                                                    unsigned(t.time().second()), unsigned(t.time().msec()) * 10);
            break;
        }
        // A two-byte length comes before the text and counts UTF-8 bytes, not characters:
        // "Lüftung" has 7 characters but length 8.
        case SQL_VARYING: {
            const QByteArray bytes = v.toString().toUtf8();
            *reinterpret_cast<ISC_USHORT *>(at) = ISC_USHORT(bytes.size());
            std::memcpy(at + sizeof(ISC_USHORT), bytes.constData(), size_t(bytes.size()));
            break;
        }
        case SQL_BLOB: {
            const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            // The message receives only the blob's id, written by createBlob; the content travels
            // separately. This needs the transaction that execute() has already started.
            Firebird::IBlob *blob =
                m_attachment->createBlob(&m_wrap, m_transaction, reinterpret_cast<ISC_QUAD *>(at), 0, nullptr);
            constexpr qsizetype Segment = 32768;
            // 70000 bytes go out as 32768, 32768 and 4464. Empty content writes no segment but
            // still gives an empty blob.
            for (qsizetype from = 0; from < bytes.size(); from += Segment)
                blob->putSegment(&m_wrap, unsigned(std::min(Segment, bytes.size() - from)), bytes.constData() + from);
            blob->close(&m_wrap);
            break;
        }
        default:
            throw std::runtime_error("parameter type not written by the bare statements");
        }
    }

    ISC_DATE date(const QDate &d) const
    {
        return m_util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
    }

    // Declaration order matters: the status comes from the master, and the wrapper is built on the
    // status.
    Firebird::IMaster *m_master;
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrap;
    Firebird::IUtil *m_util;
    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
    std::vector<Prepared *> m_prepared;
};

} // namespace bench
