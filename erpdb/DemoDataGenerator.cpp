/*
 * Fills the purchase tables with invented rows, going from sellers to days, orders, settlements
 * and their invoices, commissions and freight. Rows go as SQL literals to the BulkWriter, so the
 * tables are declared first and the buffers flushed last. Ids come from counters in the generator
 * that run on across days, while the random draws restart from the seed and date each day. Within
 * a day one random stream passes through every call, so adding, removing or reordering a draw
 * changes all that follows it that day.
 */
#include "DemoDataGenerator.h"

#include "BulkWriter.h"

#include <QStringList>

namespace erpdb {

// splitmix64: small, fast, and the same sequence on every platform (unlike the standard
// library's distributions).
class DemoDataGenerator::Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be above zero, since it is the divisor; the result runs from 0 to n - 1.
    qint64 below(qint64 n) { return qint64(next() % quint64(n)); }
    // Both ends are included: between(1, 3) is 1 + below(3), so 1, 2 or 3.
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }

private:
    quint64 m_state;
};

namespace {

const QString kOrders = QStringLiteral("norva_pec.ordem_compra_gado");
const QString kReceipts = QStringLiteral("norva_pec.recebimento_gado");
const QString kSettlements = QStringLiteral("norva_pec.acerto");
const QString kSettlementInvoices = QStringLiteral("norva_pec.acerto_nota_fiscal");
const QString kSettlementLots = QStringLiteral("norva_pec.acerto_lote");
const QString kLines = QStringLiteral("norva_pec.lote_abate_preco");
const QString kInvoices = QStringLiteral("norva_mat.nota_entrada");
const QString kEntries = QStringLiteral("norva_ven.conta_corrente_entidade");
const QString kEntities = QStringLiteral("norva_ven.entidade");
const QString kSellers = QStringLiteral("norva_pec.pecuarista");

// Weighing classes of the catalogue with the weight of their draw; class 6 is a mixed lot
// whose species has no sex.
struct WeighingClass {
    int id;
    int species;
    int share;
};
// The shares add up to 100, matching the below(100) roll given to drawClass(); keep that sum when
// changing one.
const WeighingClass kClasses[] = {{1, 1, 30}, {2, 1, 10}, {3, 2, 25}, {4, 3, 20}, {5, 4, 8}, {6, 5, 7}};

// Walks the shares, taking each one passed off the roll. A roll of 45 drops to 15 after class 1
// and to 5 after class 2, which is below 25, so class 3 is drawn.
const WeighingClass &drawClass(qint64 roll)
{
    for (const WeighingClass &c : kClasses) {
        if (roll < c.share)
            return c;
        roll -= c.share;
    }
    // Reached only by a roll at or above the sum of the shares, which below(100) cannot give.
    return kClasses[0];
}

QString num(qint64 value)
{
    return QString::number(value);
}

const QString kNull = QStringLiteral("NULL");

} // namespace

QDate DemoOptions::startReaching(const QDate &last, int months)
{
    // Going to day 1 before moving months avoids clipping at short months. With last = 2024-03-15
    // and months = 2, 2024-03-01 moves back one month to 2024-02-01.
    return QDate(last.year(), last.month(), 1).addMonths(1 - months);
}

DemoDataGenerator::DemoDataGenerator(const DemoOptions &options) : m_options(options)
{
    // The flag selects the price unit in generateSettlement(): per arroba when true, per kilogram
    // when false.
    m_companies = {{1, true}, {2, false}, {3, true}, {4, false}};
}

void DemoDataGenerator::generate(BulkWriter &out)
{
    declareTables(out);
    // Must run before the days, because every order draws its owner from m_sellers.
    generateSellers(out);
    // The end is exclusive. From 2024-01-01, two months stop before 2024-03-01; a valid last day
    // is moved on by one so that it is still included.
    const QDate end
        = m_options.until.isValid() ? m_options.until.addDays(1) : m_options.from.addMonths(m_options.months);
    for (QDate day = m_options.from; day < end; day = day.addDays(1)) {
        // A requested last day is worked even on a Sunday: it is the day a first preview shows.
        if (day.dayOfWeek() != Qt::Sunday || day == m_options.until)
            generateDay(out, day);
    }
    // Sends the partly filled buffers that never reached the batch size.
    out.flush();
}

// The column order here is the contract for every add() below: values are matched by position, so
// a column added or moved must change in both places.
void DemoDataGenerator::declareTables(BulkWriter &out)
{
    out.declare(kEntities, {QStringLiteral("id_entidade"), QStringLiteral("nome")});
    out.declare(kSellers, {QStringLiteral("id_entidade"), QStringLiteral("destaca_funrural")});
    out.declare(kOrders, {QStringLiteral("id_ordem_compra_gado"), QStringLiteral("codigo_empresa"),
                          QStringLiteral("data_abate"), QStringLiteral("peso_morto"), QStringLiteral("funrural_livre"),
                          QStringLiteral("id_entidade_proprietario")});
    out.declare(kReceipts, {QStringLiteral("id_recebimento_gado"), QStringLiteral("id_ordem_compra_gado")});
    out.declare(kSettlements, {QStringLiteral("id_acerto"), QStringLiteral("id_ordem_compra_gado"),
                               QStringLiteral("aliquota_funrural"), QStringLiteral("valor_total_acerto")});
    out.declare(kSettlementLots, {QStringLiteral("id_acerto"), QStringLiteral("id_lote_abate")});
    out.declare(kLines, {QStringLiteral("id_lote_abate_preco"), QStringLiteral("id_lote_abate"),
                         QStringLiteral("quantidade_acerto"), QStringLiteral("peso_liquido"), QStringLiteral("peso"),
                         QStringLiteral("valor_unitario"), QStringLiteral("tipo_peso"),
                         QStringLiteral("id_classificacao_pesagem"), QStringLiteral("id_especie_gado_nota")});
    out.declare(kInvoices, {QStringLiteral("sequencial_nota_entrada"), QStringLiteral("nota_entrada"),
                            QStringLiteral("codigo_empresa"), QStringLiteral("origem"), QStringLiteral("situacao")});
    out.declare(kSettlementInvoices,
                {QStringLiteral("id_acerto"), QStringLiteral("sequencial_nota_entrada"), QStringLiteral("tipo_nota")});
    out.declare(kEntries, {QStringLiteral("id_acerto"), QStringLiteral("id_tipo_entidade"),
                           QStringLiteral("sequencial_especie_comissao"), QStringLiteral("valor"),
                           QStringLiteral("documento"), QStringLiteral("id_recebimento_gado"),
                           QStringLiteral("sequencial_nota_saida"), QStringLiteral("tipo")});
}

void DemoDataGenerator::generateSellers(BulkWriter &out)
{
    // Sellers have a random stream of their own, so the draws made here do not shift those of any
    // day.
    Random random(m_options.seed * 7919 + 17);
    // Scale 1 gives 80 sellers and scale 3 gives 120. The count also bounds the owner draw, so
    // changing it changes the owners of orders.
    const int count = 60 + 20 * m_options.scale;
    for (int id = 1; id <= count; ++id) {
        out.add(kEntities, {num(id), BulkWriter::text(QStringLiteral("PECUARISTA %1").arg(id))});
        // A few owners are entities that never registered as cattle sellers.
        if (random.percent(92)) {
            out.add(kSellers,
                    {num(id), BulkWriter::text(random.percent(70) ? QStringLiteral("S") : QStringLiteral("N"))});
        }
        // Unregistered owners are kept too, so some orders point to an entity with no row in the
        // sellers table.
        m_sellers << id;
    }
}

void DemoDataGenerator::generateDay(BulkWriter &out, const QDate &day)
{
    // Seed and Julian day alone set the start of the stream; unsigned arithmetic wraps on a large
    // seed without harm.
    Random random(m_options.seed * 1000003ULL + quint64(day.toJulianDay()));
    for (const Company &company : m_companies) {
        // Scale multiplies the draw instead of widening it: at scale 4 a company gets 4, 8 or 12
        // orders a day.
        const qint64 orders = m_options.scale * random.between(1, 3);
        for (qint64 i = 0; i < orders; ++i)
            generateOrder(out, random, day, company);
    }
}

void DemoDataGenerator::generateOrder(BulkWriter &out, Random &random, const QDate &day, const Company &company)
{
    const qint64 order = m_nextOrder++;
    const qint64 owner = m_sellers[random.below(m_sellers.size())];
    // The values of a braced list are evaluated left to right, so the two draws here happen in a
    // fixed order with any compiler.
    out.add(kOrders, {num(order), num(company.code), BulkWriter::text(day.toString(Qt::ISODate)),
                      num(random.percent(80) ? 1 : 0), num(random.percent(15) ? 1 : 0), num(owner)});

    QVector<qint64> receipts;
    const qint64 receiptRoll = random.below(100);
    // Of the 100 rolls, 5 give no receipt, 75 give one and 20 give two.
    const int receiptCount = receiptRoll < 5 ? 0 : receiptRoll < 80 ? 1 : 2;
    for (int i = 0; i < receiptCount; ++i) {
        receipts << m_nextReceipt++;
        out.add(kReceipts, {num(receipts.last()), num(order)});
    }

    // Shared by all settlements of the order, so freight can name an invoice of the second
    // settlement although its entry is booked on the first.
    QVector<qint64> invoiceNumbers;
    const int settlements = random.percent(70) ? 1 : 2;
    qint64 first = 0;
    for (int i = 0; i < settlements; ++i) {
        const qint64 settlement = generateSettlement(out, random, order, company, invoiceNumbers);
        if (i == 0)
            first = settlement;
    }
    if (random.percent(70))
        generateFreight(out, random, first, receipts, invoiceNumbers);
}

// Writes one settlement with its single lot, price lines, invoices and perhaps a commission. It
// appends the invoice numbers for the caller's freight and returns the settlement id.
qint64 DemoDataGenerator::generateSettlement(BulkWriter &out, Random &random, qint64 order, const Company &company,
                                             QVector<qint64> &invoiceNumbers)
{
    const qint64 settlement = m_nextSettlement++;
    const qint64 lot = m_nextLot++;
    out.add(kSettlementLots, {num(settlement), num(lot)});

    // Settlement value in exact hundredths: sum of kg tenths x price cents / (10 x unit).
    const qint64 unitDivisor = company.perArroba ? 150 : 10;
    qint64 numerator = 0;
    const int lines = int(random.between(2, 5));
    int firstClass = 0;
    for (int i = 0; i < lines; ++i) {
        const WeighingClass &weighing = drawClass(random.below(100));
        if (i == 0)
            firstClass = weighing.id;
        const qint64 heads = random.between(1, 15);
        // Tenths of a kilogram: 230.0 to 320.0 kg a head, plus up to 0.9 kg so that totals are not
        // all multiples of the head count.
        const qint64 weightTenths = heads * random.between(2300, 3200) + random.below(10);
        const qint64 priceCents = company.perArroba ? random.between(25000, 32000) : random.between(1650, 2150);
        // Kept undivided until all lines are in, so the total is rounded once and not line by
        // line.
        numerator += weightTenths * priceCents;
        out.add(kLines, {num(m_nextLine++), num(lot), num(heads), BulkWriter::decimal(weightTenths, 1),
                         BulkWriter::decimal(weightTenths, 1), BulkWriter::money(priceCents),
                         BulkWriter::text(QStringLiteral("M")), num(weighing.id),
                         random.percent(85) ? num(weighing.species) : kNull});
    }
    // The live-weight line of the lot: never reported, but its price is the funrural base of
    // orders not settled on carcass weight.
    const qint64 liveHeads = random.between(1, 15);
    const qint64 liveTenths = liveHeads * random.between(4000, 5500);
    const qint64 livePrice = company.perArroba ? random.between(14000, 17000) : random.between(900, 1150);
    // Left out of the numerator, so this line adds nothing to the settlement value. It takes the
    // class of the first carcass line.
    out.add(kLines, {num(m_nextLine++), num(lot), num(liveHeads), BulkWriter::decimal(liveTenths, 1),
                     BulkWriter::decimal(liveTenths, 1), BulkWriter::money(livePrice),
                     BulkWriter::text(QStringLiteral("V")), num(firstClass), kNull});

    // Adding half the divisor rounds to the nearest hundredth: 225 over 150 is 1.5, and (225 + 75)
    // / 150 gives 2.
    qint64 total = (numerator + unitDivisor / 2) / unitDivisor;
    if (random.percent(20))
        total -= total * random.between(3, 15) / 1000; // discounts agreed at settlement
    // One settlement in ten has no rate at all; the others split evenly between the two.
    const QString rate
        = random.percent(90) ? (random.percent(50) ? QStringLiteral("1.50") : QStringLiteral("2.30")) : kNull;
    out.add(kSettlements, {num(settlement), num(order), rate, BulkWriter::money(total)});

    const qint64 invoiceRoll = random.below(100);
    // At least one invoice always comes out, which generateFreight() relies on. The shares are 55,
    // 30 and 15 in 100.
    const int invoices = invoiceRoll < 55 ? 1 : invoiceRoll < 85 ? 2 : 3;
    for (int i = 0; i < invoices; ++i) {
        // Two separate keys: the sequence links the invoice to the settlement, while the number is
        // what a freight entry quotes as its document.
        const qint64 sequence = m_nextInvoiceSequence++;
        const qint64 number = m_nextInvoiceNumber++;
        invoiceNumbers << number;
        // The 3 in 100 redrawn can land on the same company again, so with four companies about
        // 2.25 in 100 really differ.
        const int invoiceCompany
            = random.percent(97) ? company.code : m_companies[random.below(m_companies.size())].code;
        const qint64 originRoll = random.below(100);
        const QString origin = originRoll < 65   ? QStringLiteral("F")
                               : originRoll < 95 ? QStringLiteral("E")
                                                 : QStringLiteral("D");
        const qint64 situationRoll = random.below(100);
        const QString situation = situationRoll < 90   ? QStringLiteral("N")
                                  : situationRoll < 95 ? QStringLiteral("C")
                                                       : QStringLiteral("R");
        out.add(kInvoices, {num(sequence), num(number), num(invoiceCompany), BulkWriter::text(origin),
                            BulkWriter::text(situation)});
        out.add(kSettlementInvoices,
                {num(settlement), num(sequence),
                 BulkWriter::text(random.percent(95) ? QStringLiteral("N") : QStringLiteral("C"))});
    }
    if (random.percent(60))
        generateCommission(out, random, settlement);
    return settlement;
}

void DemoDataGenerator::generateCommission(BulkWriter &out, Random &random, qint64 settlement)
{
    // Between 50.00 and 600.00. The empty document and receipt 0 are written as NULL by
    // addEntry().
    addEntry(out, settlement, 10, 1, random.between(5000, 60000), QString(), 0, false, QStringLiteral("CM"));
    if (random.percent(20))
        addEntry(out, settlement, 10, 2, random.between(1000, 10000), QString(), 0, false, QStringLiteral("CM"));
}

void DemoDataGenerator::generateFreight(BulkWriter &out, Random &random, qint64 settlement,
                                        const QVector<qint64> &receipts, const QVector<qint64> &invoiceNumbers)
{
    // Zero stands for no receipt, which works because receipt ids start at 1.
    qint64 receipt = 0;
    QString document;
    // With no receipts the second test is skipped and takes no draw, so the freight quotes an
    // invoice instead. When a receipt is chosen, its id fills both the document text and the
    // receipt column.
    if (!receipts.isEmpty() && random.percent(50)) {
        receipt = receipts[random.below(receipts.size())];
        document = num(receipt);
    } else {
        document = num(invoiceNumbers[random.below(invoiceNumbers.size())]);
    }
    // Freight billed on an outgoing invoice belongs to another report.
    const bool outgoing = random.percent(5);
    addEntry(out, settlement, 7, 3, random.between(30000, 250000), document, receipt, outgoing, QStringLiteral("FG"));
    // The second entry shares document and receipt with the first but never carries an outgoing
    // invoice, so it stays an ordinary entry even when the first one does.
    if (random.percent(15))
        addEntry(out, settlement, 7, 4, random.between(2000, 20000), document, receipt, false, QStringLiteral("FG"));
}

// Every commission and freight row passes through here, which keeps the NULL rules in one place.
void DemoDataGenerator::addEntry(BulkWriter &out, qint64 settlement, int entityType, int kind, qint64 hundredths,
                                 const QString &document, qint64 receipt, bool outgoingInvoice, const QString &type)
{
    // The outgoing invoice number is made up from the settlement id: settlement 12 gives 900012.
    out.add(kEntries, {num(settlement), num(entityType), num(kind), BulkWriter::money(hundredths),
                       document.isEmpty() ? kNull : BulkWriter::text(document), receipt ? num(receipt) : kNull,
                       outgoingInvoice ? num(900000 + settlement) : kNull, BulkWriter::text(type)});
}

} // namespace erpdb
