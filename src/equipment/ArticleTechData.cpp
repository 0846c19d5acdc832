/*
 * Adapts the technical-data frame to the page interface of the article window: each call is passed
 * straight on to the frame, which holds the data and the edit state.
 */
#include "ArticleTechData.h"

#include "DBVexaProf.h"
#include "EdiTedFrame.h"

namespace {

class TedSeite : public ArtTechDatenSeite
{
public:
    // DM1 must already exist here, because its database is passed on to the frame.
    explicit TedSeite(QWidget *parent) : m_frame(new TEdiTedFrm(DM1->db(), parent))
    {
        m_frame->setObjectName(QStringLiteral("EdiTedFrm1"));
    }
    QWidget *widget() override { return m_frame; }
    void setReadOnly(bool readOnly) override { m_frame->ReadOnly = readOnly; }
    void laden(int artId, int atpId) override { m_frame->LadeDaten(0, artId, atpId); }
    bool geaendert() const override { return m_frame->TedModi(); }
    bool speichern() override { return m_frame->Speichern(); }
    void verwerfen() override { m_frame->verwerfen(); }
    bool atpMod(int atpId) const override { return m_frame->AtpMod(atpId); }

private:
    TEdiTedFrm *m_frame;
};

} // namespace

std::unique_ptr<ArtTechDatenSeite> articleTechDataPage(QWidget *parent)
{
    return std::make_unique<TedSeite>(parent);
}
