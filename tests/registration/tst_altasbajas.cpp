// Formulario 2267 de altas y bajas de actividades e impuestos: los movimientos grabados (8264Det,
// DetTemporal, ContribImpuesto, InicioActiv) en una transacción, los controles, el PDF417 frente a uno
// armado aparte, las fórmulas, lo impreso leído del PDF y la ventana manejada con el teclado.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QtTest>

#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "register/ventanas/selectoractividades.h"
#include "registration/altasbajas.h"
#include "registration/lectura.h"
#include "registration/ventanas/frmP110b.h"

using namespace rvx;
using namespace rvx::inscripcion;

namespace {

// The one taxpayer that every fixture row, query and screen in this file uses. It is bound to SQL
// as a double everywhere.
constexpr qint64 kCuit = 20123456786;
// The expected barcode text is built with these two helpers. t pads a string on the right with
// spaces and cuts it to the width. n left-pads a number with zeros but never cuts it, so n(12345,
// 4) stays five characters long.
const auto t = prueba::ancho;
const auto n = prueba::ceros;

// Las actividades de 8264Det como "código:alícuota:nRubro" por código.
QString rubros() {
    QStringList l;
    for (const auto& f : bd().filas(QStringLiteral("SELECT nCodRubro, nAlicuota, nRubro FROM [8264Det] WHERE nCuit = ? ORDER BY nCodRubro"),
                                    {double(kCuit)}))
        l << QStringLiteral("%1:%2:%3").arg(f[0].toLongLong()).arg(f[1].toDouble()).arg(f[2].isNull() ? QStringLiteral("-") : f[2].toString());
    return l.join(QLatin1Char(' '));
}

// Reads every DetTemporal row, whatever its CUIT, in insertion order. Empty columns print as
// nothing, so the placeholder row written when no activity moves reads "20123456786:0:0::".
QString temporal() {
    QStringList l;
    for (const auto& f : bd().filas(QStringLiteral("SELECT nCuit, nCodRubro, nAliCuota, Movimiento, Fecha FROM DetTemporal ORDER BY rowid")))
        l << QStringLiteral("%1:%2:%3:%4:%5").arg(f[0].toLongLong()).arg(f[1].toLongLong()).arg(f[2].toDouble()).arg(f[3].toString(), f[4].toString());
    return l.join(QLatin1Char(' '));
}

// The taxes the taxpayer holds, comma-joined in code order. After init this is "1,2".
QString impuestos() {
    QStringList l;
    for (const auto& f : bd().filas(QStringLiteral("SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ? ORDER BY nImpuesto"), {double(kCuit)}))
        l << QString::number(f[0].toInt());
    return l.join(QLatin1Char(','));
}

// Only "A" and "B" name a movement. "-" or any other text gives Ninguno.
Movimiento mov(const QString& s) {
    return s == QLatin1String("A") ? Movimiento::Alta : s == QLatin1String("B") ? Movimiento::Baja : Movimiento::Ninguno;
}

// Lo que manda la pantalla: el domicilio real, los impuestos de la tabla con lo que el contribuyente
// tiene, y las actividades dadas como "código:alícuota:movimiento" (A, B o -), todas con la misma fecha.
AltasBajas pantalla(const QString& actividades = QString(), const QString& movimientosImpuestos = QString()) {
    AltasBajas d;
    d.cuit = kCuit;
    d.real.nombreCalle = QStringLiteral("San Martín");
    d.real.numero = 1200;
    d.real.codigoLocalidad = 5001;
    d.tipoIva = 1;
    d.empleados = 7;
    QList<int> propios;
    // The rows are built from what ContribImpuesto holds right now. That way each row's holding
    // flag matches the table before the test changes any movement.
    for (const QString& i : impuestos().split(QLatin1Char(','), Qt::SkipEmptyParts)) propios << i.toInt();
    d.impuestos = renglonesImpuesto(bd(), propios);
    // "3A 1B": el impuesto 3 de alta, el 1 de baja.
    for (const QString& m : movimientosImpuestos.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The digit minus one is the index, so "3A" edits d.impuestos[2]. The formulas test
        // confirms that index 2 is tax 3, "Impuesto de Sellos". Only one-digit tax numbers can be
        // given this way.
        RenglonImpuesto& r = d.impuestos[m.left(1).toInt() - 1];
        r.movimiento = mov(m.mid(1));
        // The month comes from the tax code, so tax 3 gets "01/03/2024" and tax 1 gets
        // "01/01/2024". These are the dates the barcode test expects.
        r.fecha = QStringLiteral("01/0%1/2024").arg(r.codigo);
    }
    for (const QString& a : actividades.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = a.split(QLatin1Char(':'));
        // Every activity gets 15/03/2024, which is the same date init fixes as today.
        d.actividades.append({p[0].toLongLong(), p[1].toDouble(), mov(p[2]), QStringLiteral("15/03/2024")});
    }
    return d;
}

}  // namespace

// Each test slot runs on a fresh working database. It is seeded in init with one taxpayer, two
// activities (110010 and 110020) and taxes 1 and 2.
class TstAltasBajas : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Records the messages the code under test shows. Tests read them through textos() and
    // mostrados to prove that no message, or a given one, appeared.
    std::unique_ptr<GrabadorMensajes> mensajes_;

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        qputenv("RVX_APLICACION", QByteArrayLiteral(RVX_DIR_APLICACION));  // las plantillas del armado
        mensajes_ = std::make_unique<GrabadorMensajes>();
        // Fixes today at 15/03/2024. The window test relies on this when it expects the tax date
        // field to default to "15/03/2024".
        fijarHoy(QDate(2024, 3, 15));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont, cRazSoc, nCodCalle, cNomCalle, cBarrioDom, nNroDom, nCodLoc) "
                                     "VALUES (?, 'D', 'PANADERÍA LA ESPIGA', 20, 'Belgrano', 'Centro', 455, 5001)"),
                      {double(kCuit)});
        // The stored real address is Mitre, with regime 3, four employees, two locales and a start
        // date. impuestosEInicio checks that a save keeps only the start date and the locale
        // count.
        bd().ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCuit, fInicioAct, nQLocales, nTipoIva, nQEmpl, cNomCalleR, nCodLocR) "
                                     "VALUES (?, '2020-01-01', 2, 3, 4, 'Mitre', 5001)"),
                      {double(kCuit)});
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 110010, 1.5), (?, 2, 110020, 2)"),
                      {double(kCuit), double(kCuit)});
        bd().ejecutar(QStringLiteral("INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, 1), (?, 2)"), {double(kCuit), double(kCuit)});
    }
    // Clears the fixed date, then drops the recorder, then closes the database before the
    // environment that set it up is destroyed.
    void cleanup() {
        fijarHoy(QDate());
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Cada movimiento de actividad en 8264Det y en DetTemporal; grabar dos veces aplica todo dos veces.
    void actividades_data() {
        QTest::addColumn<QString>("movimientos");
        QTest::addColumn<QString>("det");
        QTest::addColumn<QString>("temporal");
        const QString c = QString::number(kCuit);
        // With no A or B, only the alícuota of codes already stored changes, so 110010 goes from
        // 1.5 to 3.25. Code 110030 is not added. DetTemporal gets one empty placeholder row.
        QTest::newRow("sin movimientos: sólo las alícuotas, y una fila vacía para el informe")
            << "110010:3.25:- 110020:2:- 110030:9:-" << "110010:3.25:1 110020:2:2" << c + ":0:0::";
        QTest::newRow("baja") << "110010:1.5:B 110020:2:-" << "110020:2:2" << c + ":110010:1.5:Baja:15/03/2024";
        QTest::newRow("alta nueva, sin orden en el padrón") << "110010:1.5:- 110020:2:- 110030:4.5:A"
                                                              << "110010:1.5:1 110020:2:2 110030:4.5:-"
                                                              << c + ":110030:4.5:Alta:15/03/2024";
        // An Alta of a code already stored keeps its nRubro and rewrites its alícuota from 2 to 5,
        // with no duplicate row.
        QTest::newRow("alta de una que ya está: su alícuota") << "110020:5:A" << "110010:1.5:1 110020:5:2"
                                                               << c + ":110020:5:Alta:15/03/2024";
    }
    void actividades() {
        QFETCH(QString, movimientos);
        QFETCH(QString, det);
        QFETCH(QString, temporal);
        AltasBajas d = pantalla(movimientos);
        QVERIFY(grabarAltasBajas(bd(), d));
        QCOMPARE(rubros(), det);
        QCOMPARE(::temporal(), temporal);
        // Saving the same data a second time must leave both tables identical. This shows
        // DetTemporal is rebuilt rather than appended to, and that a second Baja or Alta changes
        // nothing more.
        QVERIFY(grabarAltasBajas(bd(), d));
        QCOMPARE(rubros(), det);
        QCOMPARE(::temporal(), temporal);
        QVERIFY(mensajes_->textos().isEmpty());
    }

    // Impuestos: un alta de uno que ya tiene no agrega nada, una baja lo quita, las casillas quedan como
    // la tabla. InicioActiv: sólo el domicilio real, el régimen y los empleados; sin fila, se agrega.
    void impuestosEInicio() {
        // Starting from taxes 1 and 2: "1A" on a tax already held adds nothing, "3A" adds tax 3
        // and "2B" removes tax 2, so the result is "1,3".
        AltasBajas d = pantalla(QString(), QStringLiteral("1A 3A 2B"));
        d.tipoIva = 4;
        QVERIFY(grabarAltasBajas(bd(), d));
        QCOMPARE(impuestos(), QStringLiteral("1,3"));
        // The save also updates the rows in d, so each holding flag ends up matching
        // ContribImpuesto.
        QCOMPARE(d.impuestos[0].tiene, true);
        QCOMPARE(d.impuestos[1].tiene, false);
        QCOMPARE(d.impuestos[2].tiene, true);
        // The street, number, locality, regime and employees come from the screen. The start date
        // and locale count keep their stored values. Numbers come back from SQL as doubles.
        QCOMPARE(bd().filas(QStringLiteral("SELECT cNomCalleR, nNroDomR, nCodLocR, nTipoIva, nQEmpl, fInicioAct, nQLocales FROM InicioActiv"))[0],
                 (QVariantList{QStringLiteral("San Martín"), 1200.0, 5001.0, 4.0, 7.0, QStringLiteral("2020-01-01"), 2.0}));
        // With the row gone, the save has to insert one. The new row carries no start date, so
        // fInicioAct reads back as a null QVariant.
        bd().ejecutar(QStringLiteral("DELETE FROM InicioActiv"));
        QVERIFY(grabarAltasBajas(bd(), d));
        QCOMPARE(bd().filas(QStringLiteral("SELECT count(*), cNomCalleR, nTipoIva, fInicioAct FROM InicioActiv"))[0],
                 (QVariantList{1, QStringLiteral("San Martín"), 4.0, QVariant()}));
    }

    // Un paso que falla deja todo como estaba: ni el domicilio ni las actividades quedan a medias.
    void unaTransaccion() {
        AltasBajas d = pantalla(QStringLiteral("110010:1.5:B"), QStringLiteral("3A"));
        // Dropping the table makes the tax step fail after the earlier steps have already run
        // inside the same transaction.
        bd().ejecutar(QStringLiteral("DROP TABLE ContribImpuesto"));
        QVERIFY(!grabarAltasBajas(bd(), d));
        QCOMPARE(rubros(), QStringLiteral("110010:1.5:1 110020:2:2"));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cNomCalleR FROM InicioActiv")).toString(), QStringLiteral("Mitre"));
        // DetTemporal, which the save writes, no longer exists after the rollback. Neither does
        // the Baja of 110010 nor the Mitre→San Martín change.
        QVERIFY(!bd().existeTabla(QStringLiteral("DetTemporal")));
        QVERIFY(!mensajes_->mostrados.isEmpty());
        // The error title names the step that failed in parentheses.
        QCOMPARE(mensajes_->mostrados.last().titulo, QStringLiteral("Altas y Bajas de Actividades (GrabarContribImpuesto)"));
    }

    void controles_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pestana");
        // A pestana of -1 means no tab is expected. It is only checked when a failure is returned.
        QTest::newRow("sin C.U.I.T.") << 0 << "Contribuyente no seleccionado." << -1;
        QTest::newRow("sin calle") << 1 << "Falta nombre de la calle." << 0;
        QTest::newRow("sin localidad") << 2 << "Falta Código de la Localidad." << 0;
        QTest::newRow("alta del impuesto 2 sin empleados") << 3 << "Cantidad de empleados debe ser mayor que cero." << 1;
        QTest::newRow("todo bien") << 4 << "" << -1;
    }
    void controles() {
        QFETCH(int, caso);
        QFETCH(QString, texto);
        QFETCH(int, pestana);
        // Only case 3 adds an Alta of tax 2. That makes zero employees an error there, while case
        // 4 with the same count passes.
        AltasBajas d = pantalla(QString(), caso == 3 ? QStringLiteral("2A") : QString());
        if (caso == 0) d.cuit = Cuit();
        if (caso == 1) d.real.nombreCalle = QStringLiteral("  ");
        if (caso == 2) d.real.codigoLocalidad = 0;
        if (caso == 3) d.empleados = 0;
        if (caso == 4) d.empleados = 0;  // sin alta del impuesto 2, los empleados no se piden
        const auto falla = validarAltasBajas(d);
        QCOMPARE(falla ? falla->texto : QString(), texto);
        if (falla) QCOMPARE(int(falla->pestana), pestana);
    }

    // El PDF417 frente a uno armado aparte: encabezado de lo guardado, movimientos de la pantalla.
    void textoPDF417_data() {
        QTest::addColumn<int>("actividades");
        QTest::newRow("ninguna") << 0;
        QTest::newRow("una") << 1;
        // Ten is the most activity movements the code holds. sinCodigo shows that eleven yields no
        // code.
        QTest::newRow("diez") << 10;
    }
    void textoPDF417() {
        QFETCH(int, actividades);
        AltasBajas d = pantalla(QString(), QStringLiteral("3A 1B"));
        QVERIFY(grabarAltasBajas(bd(), d));
        // The header comes from the saved tables, not from d: the legal address from 8264Con, then
        // the real one with street code 0000. Tax movements follow as code, digit (Alta 0, Baja 1)
        // and yyyymmdd. For example, tax 1 Baja on 01/01/2024 gives "01" "1" "20240101".
        QString esperado = QStringLiteral("102") + n(kCuit, 11) + t(QStringLiteral("PANADERÍA LA ESPIGA"), 30) + QStringLiteral("1") + n(20, 4) +
                           t(QStringLiteral("Belgrano"), 22) + t(QStringLiteral("Centro"), 15) + n(455, 5) + t(QString(), 26) + n(5001, 5) +
                           n(0, 4) + t(QStringLiteral("San Martín"), 22) + t(QString(), 15) + n(1200, 5) + t(QString(), 26) + n(5001, 5) +
                           QStringLiteral("01120240101") + QStringLiteral("03020240301");
        // Ten tax slots in all. The two used are followed by eight empty ones, each "000" plus
        // eight spaces for the date.
        for (int i = 2; i < 10; ++i) esperado += QStringLiteral("000        ");
        // This matches d.empleados = 7 padded to four digits.
        esperado += QStringLiteral("0007");
        for (int i = 0; i < 10; ++i) {
            if (i < actividades) {
                const qint64 codigo = 120010 + i * 10;
                d.actividades.append({codigo, 2.675 + i, i % 2 ? Movimiento::Baja : Movimiento::Alta, QStringLiteral("%1/04/2024").arg(i + 10)});
                // The alícuota goes in hundredths rounded to six digits: 2.675 gives 000268 and
                // 3.675 gives 000368. The date 10/04/2024 becomes 20240410, and the digit is 0 for
                // Alta and 1 for Baja.
                esperado += n(codigo, 6) + n(268 + i * 100, 6) + QString::number(i % 2) + QStringLiteral("202404%1").arg(i + 10);
            } else {
                // An unused activity slot is 13 zeros (code, alícuota, movement) plus eight spaces
                // for the date.
                esperado += QStringLiteral("0000000000000        ");
            }
        }
        // Prepended to the list, this activity with no movement must still not take a slot.
        // Otherwise every expected slot would shift by one.
        d.actividades.prepend({110010, 9, Movimiento::Ninguno, QString()});  // sin movimiento: no va
        const auto datos = datosPDF2267(bd(), d);
        QVERIFY(datos);
        QCOMPARE(datos->size(), kLargoPDF2267);
        QCOMPARE(*datos, esperado);
    }

    // Sin código no se imprime: una fecha de movimiento vacía, un contribuyente sin actividades, o
    // once movimientos; una calle de cinco cifras además se avisa.
    void sinCodigo() {
        AltasBajas d = pantalla(QStringLiteral("110010:1.5:B"));
        d.actividades[0].fecha.clear();
        // An activity with a movement but no date makes the code impossible.
        QVERIFY(!datosPDF2267(bd(), d));
        d = pantalla();
        for (int i = 0; i < 11; ++i) d.actividades.append({120010 + i * 10, 1, Movimiento::Alta, QStringLiteral("01/01/2024")});
        QVERIFY(!datosPDF2267(bd(), d));
        // A street code of five digits does not fit its four-digit field. The reason string must
        // then name the value.
        bd().ejecutar(QStringLiteral("UPDATE InicioActiv SET nCodCalleR = 12345"));
        QString motivo;
        QVERIFY(!datosPDF2267(bd(), pantalla(), &motivo));
        QVERIFY2(motivo.contains(QStringLiteral("12345")), qPrintable(motivo));
        SalidaPDF salida(entorno_->ruta(QStringLiteral("no.pdf")), false);
        QVERIFY(!imprimirAltasBajas(bd(), pantalla(), salida));
        // A failed print shows exactly one message.
        QCOMPARE(mensajes_->textos().size(), 1);
        bd().ejecutar(QStringLiteral("UPDATE InicioActiv SET nCodCalleR = 0"));
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Det]"));
        // With no activities stored, printing also fails, but the message count stays at one. This
        // case fails quietly.
        QVERIFY(!imprimirAltasBajas(bd(), pantalla(), salida));
        QCOMPARE(mensajes_->textos().size(), 1);
    }

    void formulas() {
        const QStringList f = formulasAltasBajas(pantalla(QString(), QStringLiteral("3A")));
        // Three formulas for each of the eight tax slots, then four more. Of those four, the first
        // three are empty strings and the fourth is the regime.
        QCOMPARE(f.size(), 3 * 8 + 4);
        // Slot 0 is tax 1, held and unchanged, so its movement shows "--" and its date is empty.
        QCOMPARE(f.mid(0, 3), (QStringList{QStringLiteral("Impuesto0='Ingresos Brutos:'"), QStringLiteral("AB0='--'"), QStringLiteral("Fecha0=''")}));
        QCOMPARE(f.mid(6, 3), (QStringList{QStringLiteral("Impuesto2='Impuesto de Sellos:'"), QStringLiteral("AB2='Alta'"),
                                           QStringLiteral("Fecha2='01/03/2024'")}));
        QCOMPARE(f.mid(24, 3), (QStringList{QString(), QString(), QString()}));
        // Regime code 1, which pantalla sets, prints as "Responsable Inscripto".
        QCOMPARE(f[27], QStringLiteral("Regimen = 'Responsable Inscripto'"));
    }

    // Impreso a PDF: los movimientos, los nombres de las actividades y el PDF417 leído como lo lee el
    // Organismo. Sin movimientos de actividades, la fila del informe no lleva nombre.
    void impresion() {
        // Skips this test when pdftotext, pdftoppm or ZXingReader cannot be found.
        REQUIERE_LECTORES();
        AltasBajas d = pantalla(QStringLiteral("110010:1.5:B 110030:4.5:A"), QStringLiteral("3A"));
        QVERIFY(grabarAltasBajas(bd(), d));
        const QString pdf = entorno_->ruta(QStringLiteral("2267.pdf"));
        {
            // The block ends the output's lifetime before the file is read back. terminar()
            // reporting nothing means the PDF was written without an error.
            SalidaPDF salida(pdf, false);
            QVERIFY(imprimirAltasBajas(bd(), d, salida));
            QVERIFY(!salida.terminar().hay());
        }
        const QString texto = prueba::textoPDF(pdf);
        for (const QString& s : {QStringLiteral("2267"), QStringLiteral("PANADERÍA LA ESPIGA"), QStringLiteral("Vid para vinificar"),
                                 QStringLiteral("Olivo"), QStringLiteral("Baja"), QStringLiteral("15/03/2024"), QStringLiteral("Impuesto de Sellos:"),
                                 QStringLiteral("01/03/2024"), QStringLiteral("Responsable Inscripto"), QStringLiteral("San Martín")})
            QVERIFY2(texto.contains(s), qPrintable(s));
        // The barcode read from the rendered first page must be byte-for-byte the saved data after
        // TextoAnsi conversion.
        QCOMPARE(prueba::pdf417(pdf), TextoAnsi(*datosPDF2267(bd(), d)));

        QVERIFY(grabarAltasBajas(bd(), d = pantalla(QStringLiteral("110020:2:-"))));
        crearConsultaAltasBajas(bd(), kCuit);
        // With no activity movement, the report query has only the placeholder row. It has code 0,
        // no name and no movement.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nCodRubro, NombreRubro, Movimiento FROM Q2263b")),
                 (QList<QVariantList>{{0.0, QString(), QString()}}));
    }

    // La ventana: el C.U.I.T. carga lo guardado (el código de una actividad guardada no se edita), se da
    // de baja una, de alta otra escrita a mano y el impuesto 2 con sus empleados; quitar una fila sube su
    // movimiento; grabar aplica todo.
    void ventana() {
        frmP110b f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The Tab after the CUIT is what triggers loading the stored taxpayer into the form.
        prueba::reemplazar(prueba::campo(&f, QStringLiteral("mskCuit")), QStringLiteral("20123456786"));
        QTest::keyClick(prueba::campo(&f, QStringLiteral("mskCuit")), Qt::Key_Tab);
        QCOMPARE(prueba::etiqueta(&f, QStringLiteral("lblContribuyente"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
        QCOMPARE(prueba::campo(&f, QStringLiteral("txtcNomCalleR"))->text(), QStringLiteral("Mitre"));
        QVERIFY(prueba::hijo<QCheckBox>(&f, QStringLiteral("chkImpuesto(1)"))->isChecked());
        QVERIFY(!prueba::hijo<QCheckBox>(&f, QStringLiteral("chkImpuesto(2)"))->isChecked());
        // Stored regime 3 shows as combo index 2.
        QCOMPARE(prueba::hijo<QComboBox>(&f, QStringLiteral("cbonTipoIVA"))->currentIndex(), 2);
        QCOMPARE(prueba::campo(&f, QStringLiteral("fudAltaBaja(0)"))->text(), QStringLiteral("15/03/2024"));

        prueba::boton(&f, QStringLiteral("cmdSiguiente"))->click();
        auto* empleados = prueba::campo(&f, QStringLiteral("msknQEmpl"));
        auto* lista2 = prueba::hijo<QComboBox>(&f, QStringLiteral("cboAltaBaja(1)"));
        lista2->setFocus();
        // Up from "--" gives "Baja", which keeps the employees field disabled. One more Up gives
        // "Alta", which enables it and fills it with the stored 4.
        QTest::keyClick(lista2, Qt::Key_Up);  // "--" → "Baja"
        QVERIFY(!empleados->isEnabled());
        QTest::keyClick(lista2, Qt::Key_Up);  // → "Alta": los empleados guardados
        QVERIFY(empleados->isEnabled());
        QCOMPARE(empleados->text(), QStringLiteral("4"));

        prueba::boton(&f, QStringLiteral("cmdSiguiente"))->click();
        SelectorActividades* s = f.selectorActividades();
        // Row 0 holds a stored activity, so its code field is locked. Row 2 is empty and can be
        // typed into.
        QVERIFY(!s->campoCodigo(0)->isEnabled());
        QVERIFY(s->campoCodigo(2)->isEnabled());
        auto* mov0 = prueba::hijo<QComboBox>(&f, QStringLiteral("cboAltaBajaAct(0)"));
        mov0->setFocus();
        QTest::keyClick(mov0, Qt::Key_Up);
        QTest::keyClick(mov0, Qt::Key_Up);
        QCOMPARE(mov0->currentText(), QStringLiteral("Alta"));
        QTest::keyClick(mov0, Qt::Key_Down);  // "Baja"
        for (int fila : {2, 3}) {
            prueba::reemplazar(s->campoCodigo(fila), fila == 2 ? QStringLiteral("110030") : QStringLiteral("110040"));
            QTest::keyClick(s->campoCodigo(fila), Qt::Key_Tab);
            auto* m = prueba::hijo<QComboBox>(&f, QStringLiteral("cboAltaBajaAct(%1)").arg(fila));
            m->setFocus();
            QTest::keyClick(m, Qt::Key_Up);
            QTest::keyClick(m, Qt::Key_Up);
            // Row 2 gets 02/04/2024 and row 3 gets 03/04/2024. This is the date the later checks
            // expect to move up.
            prueba::campo(&f, QStringLiteral("fudAltaBajaAct(%1)").arg(fila))->setText(QStringLiteral("0%1/04/2024").arg(fila));
        }
        QCOMPARE(s->etiquetaNombre(2)->text(), QStringLiteral("Cultivo de olivo"));
        // Removing row 2 (110030) shifts every row below it up by one. The last row, 9, is left
        // with "--".
        s->eliminarFila(2);  // la de abajo sube con su movimiento y su fecha
        QCOMPARE(s->campoCodigo(2)->text(), QStringLiteral("110040"));
        QCOMPARE(prueba::hijo<QComboBox>(&f, QStringLiteral("cboAltaBajaAct(2)"))->currentText(), QStringLiteral("Alta"));
        QCOMPARE(prueba::campo(&f, QStringLiteral("fudAltaBajaAct(2)"))->text(), QStringLiteral("03/04/2024"));
        QCOMPARE(prueba::hijo<QComboBox>(&f, QStringLiteral("cboAltaBajaAct(9)"))->currentText(), QStringLiteral("--"));

        auto* imprimir = prueba::boton(&f, QStringLiteral("cmdImprimir"));
        // Printing stays disabled until the form has been saved.
        QVERIFY(!imprimir->isEnabled());
        prueba::boton(&f, QStringLiteral("cmdActualizar"))->click();
        QVERIFY2(mensajes_->textos().isEmpty(), qPrintable(mensajes_->textos().join(QLatin1Char('|'))));
        // The Baja removes 110010 and the typed Alta adds 110040 with no nRubro. 110030 is gone
        // from the form and is therefore not saved.
        QCOMPARE(rubros(), QStringLiteral("110020:2:2 110040:1:-"));
        QCOMPARE(temporal(), QStringLiteral("%1:110010:1.5:Baja:15/03/2024 %1:110040:1:Alta:03/04/2024").arg(kCuit));
        QCOMPARE(impuestos(), QStringLiteral("1,2"));
        QVERIFY(imprimir->isEnabled());

        bool vista = false;
        // Registers a handler that closes the print preview as soon as it appears. The click then
        // returns and the test does not block on the dialog.
        prueba::cuandoAparezca([&](QPrintPreviewDialog* d) {
            vista = true;
            d->reject();
        });
        imprimir->click();
        QTRY_VERIFY2(vista, qPrintable(mensajes_->textos().join(QLatin1Char('|'))));
        // Once it has printed, the print button is disabled again.
        QVERIFY(!imprimir->isEnabled());
    }
};

QTEST_MAIN(TstAltasBajas)
#include "tst_altasbajas.moc"
