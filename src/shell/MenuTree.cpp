/*
 * Describes the whole menu bar as a constant table and offers the lookups that turn its rows into
 * working items. A row is tied to its parent by object name, to rights and help through the menu
 * number, and to a screen through the window name. FunctionCode() and HelpContext() derive their
 * values from the number, so no row stores them. The window functions keep no registry of their
 * own: they pass on to the one behind registerOpener(), which must hold a name before
 * createWindow() can make that window.
 */
#include "shell/MenuTree.h"

#include <QHash>
#include <QWidget>

namespace fin {

namespace {

using C = MenuCommand;

// The menu bar from left to right; each submenu is followed by its items.
constexpr MenuItem kTree[] = {
    {"", "mnuCon", "8.1", "8.1- &Consulta", C::Submenu, ""},
    {"mnuCon", "mnuConEmp", "8.1.1", "8.1.1- &Empresas", C::Submenu, ""},
    {"mnuConEmp", "mnuConposGer", "8.1.1.1", "8.1.1.1- Posição Geral Contas a Pagar e Receber", C::Window, "frmConPosGer"},
    {"mnuConEmp", "mnuConEmpPos", "8.1.1.2", "8.1.1.2- Posição Geral por Vencimento", C::Window, "frmConEmpPos"},
    {"mnuConEmp", "mnuConEmpPosII", "8.1.1.3", "8.1.1.3- Posição Geral - Código", C::Window, "frmConEmpPosII"},
    {"mnuConEmp", "mnuConEmpPosIII", "8.1.1.4", "8.1.1.4- Posição Geral - CNPJ/CPF", C::Window, "frmConEmpPosIII"},
    {"mnuConEmp", "mnuConEmpHis", "8.1.1.5", "8.1.1.5- Histórico da Empresa", C::Window, "frmConEmpHis"},
    {"mnuConEmp", "mnuConEmpPosH", "8.1.1.6", "8.1.1.6- Movimento Contas a Pagar e Receber", C::Window, "frmConEmpPosH"},
    {"mnuConEmp", "mnuConEmpAdt", "8.1.1.7", "8.1.1.7- Extrato de Adiantamento", C::Window, "frmConEmpAdt"},
    {"mnuConEmp", "mnuConLogTit", "8.1.1.8", "8.1.1.8- Alterações em Titulos", C::Window, "frmConLogTit"},
    {"mnuConEmp", "mnuConEmpSitC1", "8.1.1.9", "8.1.1.9- Situação Geral de Crédito por Empresa", C::Window, "frmConEmpSitc"},
    {"mnuConEmp", "mnuConEmpSitG1", "8.1.1.10", "8.1.1.10- Situação Geral de Crédito por Grupo Empresarial", C::Window, "frmConEmpSitG"},
    {"mnuConEmp", "mnuConEmpPoD", "8.1.1.11", "8.1.1.11- Posição Detalhado Contas a Pagar e Receber", C::Window, "frmConEmpPoD"},
    {"mnuCon", "mnuConPag", "8.1.2", "8.1.2- &Pagar", C::Submenu, ""},
    {"mnuConPag", "mnuConPagPos", "8.1.2.1", "8.1.2.1- Posição (Param. Diversos)", C::Window, "frmConPagPos"},
    {"mnuConPag", "mnuConPagPosI", "8.1.2.2", "8.1.2.2- Posição por Data Prevista", C::Window, "frmConPagPosI"},
    {"mnuConPag", "mnuConPagPosII", "8.1.2.3", "8.1.2.3- Posição por Documento", C::Window, "frmConPagPosII"},
    {"mnuConPag", "mnuConPagDPag", "8.1.2.4", "8.1.2.4- Posição de Pagamentos", C::Window, "frmConPagDPag"},
    {"mnuConPag", "mnuConPagImp", "8.1.2.5", "8.1.2.5- Posição - Impostos", C::Window, "frmConPagImp"},
    {"mnuConPag", "mnuConPagCri", "8.1.2.6", "8.1.2.6- Totais a Pagar por Vencimento", C::Window, "frmConPagCri"},
    {"mnuConPag", "mnuConPfoCri", "8.1.2.7", "8.1.2.7- Resumo por Forn./Aplicação/Categoria", C::Window, "frmConPfoCri"},
    {"mnuConPag", "mnuConPagPra", "8.1.2.8", "8.1.2.8- Prazos Concedidos", C::Window, "frmConPagPra"},
    {"mnuConPag", "mnuConPagAtr", "8.1.2.9", "8.1.2.9- Totais em Atraso", C::Window, "frmConPagAtr"},
    {"mnuConPag", "mnuConPagAno", "8.1.2.10", "8.1.2.10- Posição Mensal", C::Window, "frmConPagAno"},
    {"mnuConPag", "mnuConPagDPaV", "8.1.2.11", "8.1.2.11- Posição por Tipo de Pagamento", C::Window, "frmConPagDPaV"},
    {"mnuConPag", "mnuConPagRed", "8.1.2.12", "8.1.2.12- Compromisso Detalhado", C::Window, "frmConPagRed"},
    {"mnuConPag", "mnuConPagPosM", "8.1.2.13", "8.1.2.13- Posição por Matricula", C::Window, "frmConPagPosM"},
    {"mnuConPag", "mnuConPagBcd", "8.1.2.14", "8.1.2.14- Resumo por Banco/Forma de Pgto./Documento", C::Window, "frmConPagBcd"},
    {"mnuConPag", "mnuConPagPCoc", "8.1.2.15", "8.1.2.15- Conciliação Contábil de Empresas", C::Window, "frmConPagPCoc"},
    {"mnuConPag", "mnuConPagDcp", "8.1.2.16", "8.1.2.16- Resumo de Pagamentos por Banco", C::Window, "frmConPagDcp"},
    {"mnuConPag", "mnuConPagPosH", "8.1.2.17", "8.1.2.17- Movimento no Período", C::Window, "frmConPagPosH"},
    {"mnuConPag", "mnuConPagAbc", "8.1.2.18", "8.1.2.18- ABC", C::Window, "frmConPagAbc"},
    {"mnuConPag", "mnuConPagConf", "8.1.2.19", "8.1.2.19- Conferência de Documentos", C::Window, "frmConPagConf"},
    {"mnuConPag", "mnuConPagSts", "8.1.2.20", "8.1.2.20- Documentos por Status", C::Window, "frmConPagSts"},
    {"mnuConPag", "mnuConPagImD", "8.1.2.21", "8.1.2.21- Compromissos de Pagamentos de Impostos", C::Window, "frmConPagImD"},
    {"mnuConPag", "mnuConPagAgr", "8.1.2.22", "8.1.2.22- Compromissos de Pagamentos gerados por outros", C::Window, "frmConPagAgr"},
    {"mnuConPag", "mnuConPagPRt", "8.1.2.23", "8.1.2.23- Posição em Aberto (Retroativo)", C::Window, "frmConPagPRt"},
    {"mnuConPag", "mnuConPagDfis", "8.1.2.24", "8.1.2.24- Informações Fiscais", C::Window, "frmConPagDFis"},
    {"mnuCon", "mnuConRec", "8.1.3", "8.1.3- &Receber", C::Submenu, ""},
    {"mnuConRec", "mnuConRecPos", "8.1.3.1", "8.1.3.1- Posição (Param. Diversos)", C::Window, "frmConRecPos"},
    {"mnuConRec", "mnuConrecPos1", "8.1.3.2", "8.1.3.2- Posição por Data Prevista", C::Window, "frmConRecPos1"},
    {"mnuConRec", "mnuConRecPosII", "8.1.3.3", "8.1.3.3- Posição por Documento", C::Window, "frmConRecPosII"},
    {"mnuConRec", "mnuConRecDRec", "8.1.3.4", "8.1.3.4- Posição de Recebimento", C::Window, "frmConRecDRec"},
    {"mnuConRec", "mnuConRecAno", "8.1.3.5", "8.1.3.5- Posição Mensal", C::Window, "frmConRecAno"},
    {"mnuConRec", "mnuConRecCri", "8.1.3.6", "8.1.3.6- Totais a Receber por Vencimento", C::Window, "frmConRecCri"},
    {"mnuConRec", "mnuConRclCRi", "8.1.3.7", "8.1.3.7- Resumo por Cliente/Aplicação/Categoria", C::Window, "frmConRclCri"},
    {"mnuConRec", "mnuConRecPra", "8.1.3.8", "8.1.3.8- Prazos Concedidos", C::Window, "frmConRecPra"},
    {"mnuConRec", "mnuConRecAtr", "8.1.3.9", "8.1.3.9- Totais em Atraso", C::Window, "frmConRecAtr"},
    {"mnuConRec", "mnuConRecDiv", "8.1.3.10", "8.1.3.10- Divergências no Recebimento", C::Window, "frmConRecDiv"},
    {"mnuConRec", "mnuConRecDReV", "8.1.3.11", "8.1.3.11- Posição por Tipo de Recebimento", C::Window, "frmConRecDReV"},
    {"mnuConRec", "mnuConRecImp", "8.1.3.12", "8.1.3.12- Posição - Impostos", C::Window, "frmConRecImp"},
    {"mnuConRec", "mnuConRecRed", "8.1.3.13", "8.1.3.13- Compromisso Detalhado", C::Window, "frmConRecRed"},
    {"mnuConRec", "mnuConRecCan", "8.1.3.14", "8.1.3.14- Documentos Cancelados", C::Window, "frmConRecCan"},
    {"mnuConRec", "mnuConRecPosH", "8.1.3.15", "8.1.3.15- Movimento no Período", C::Window, "frmConRecPosH"},
    {"mnuConRec", "mnuConRecBcd", "8.1.3.16", "8.1.3.16- Resumo por Banco/Carteira/Documento", C::Window, "frmConRecBcd"},
    {"mnuConRec", "mnuConRecPCoc", "8.1.3.17", "8.1.3.17- Conciliação Contábil de Empresas", C::Window, "frmConRecPCoc"},
    {"mnuConRec", "mnuConRecDcr", "8.1.3.18", "8.1.3.18- Resumo de Recebimentos por Banco", C::Window, "frmConRecDcr"},
    {"mnuConRec", "mnuConRecIndF", "8.1.3.19", "8.1.3.19- Índices Financeiros", C::Window, "frmConRecIndF"},
    {"mnuConRec", "mnuConRecAbc", "8.1.3.20", "8.1.3.20- ABC", C::Window, "frmConRecAbc"},
    {"mnuConRec", "mnuConRecConf", "8.1.3.21", "8.1.3.21- Conferência de Documentos", C::Window, "frmConRecConf"},
    {"mnuConRec", "mnuConAcoCr", "8.1.3.22", "8.1.3.22- Posição na data por Cliente/Grupo de Clientes (P. Jurídica)", C::Window, "frmConAcoCr"},
    {"mnuConRec", "mnuConRecAtrDet", "8.1.3.23", "8.1.3.23- Posição em Atraso na data por Cliente/Grupo de Clientes (P. Jurídica)", C::Window, "frmConRecAtrDet"},
    {"mnuConRec", "mnuConRecDrp", "8.1.3.24", "8.1.3.24- Documento Detalhado", C::Window, "frmConRecDrp"},
    {"mnuConRec", "mnuConRecDesc", "8.1.3.25", "8.1.3.25- Titulos Descontados", C::Window, "frmConRecDesc"},
    {"mnuConRec", "mnuConRecAgr", "8.1.3.26", "8.1.3.26- Títulos gerados a partir de Compromissos existentes", C::Window, "frmConRecAgr"},
    {"mnuConRec", "mnuConRecPRt", "8.1.3.27", "8.1.3.27- Posição em Aberto (Retroativo)", C::Window, "frmConRecPRt"},
    {"mnuConRec", "mnuConRecPosG", "8.1.3.28", "8.1.3.28- Posição Geral no Grupo de CNPJ", C::Window, "frmConRecPosG"},
    {"mnuCon", "mnuConGer", "8.1.4", "8.1.4- &Grupo", C::Submenu, ""},
    {"mnuConGer", "mnuConAplSitu", "8.1.4.1", "8.1.4.1- Aplicação", C::Window, "frmConAplSitu"},
    {"mnuConGer", "mnuConEmpGer", "8.1.4.2", "8.1.4.2- Empresa", C::Window, "frmConEmpGer"},
    {"mnuConGer", "mnuConEmpGerMes", "8.1.4.3", "8.1.4.3- Empresa no Mês", C::Window, "frmConEmpGerMes"},
    {"mnuConGer", "mnuConEmpSitu", "8.1.4.4", "8.1.4.4- Cliente, Forn., Repr. ou Tranp.", C::Window, "frmConEmpSitu"},
    {"mnuConGer", "mnuConPosGrp", "8.1.4.5", "8.1.4.5- Posição Geral Receber e Pagar", C::Window, "frmConPosGrp"},
    {"mnuConGer", "mnuConApCSitu", "8.1.4.6", "8.1.4.6- Aplicação/Categoria em Bancos", C::Window, "frmConApCSitu"},
    {"mnuConGer", "mnuConPosBan", "8.1.4.7", "8.1.4.7- Posição Geral Receber e Pagar por Banco", C::Window, "frmConPosBan"},
    {"mnuConGer", "mnuConAcoCap", "8.1.4.8", "8.1.4.8- Despesas/Receitas em Aberto por Categoria", C::Window, "frmConAcoCap"},
    {"mnuConGer", "mnuConAcoCar", "8.1.4.9", "8.1.4.9- Banco por Cart. Cob. e/ou Forma de Pag. em Aberto", C::Window, "frmConAcoCar"},
    {"mnuConGer", "mnuConGrpIndF", "8.1.4.10", "8.1.4.10- Índices Financeiros", C::Window, "frmConGrpIndF"},
    {"mnuConGer", "mnuConAcoCrCp", "8.1.4.11", "8.1.4.11- Posição na data por Categoria/Aplicação/Cliente - Forn.", C::Window, "frmConAcoCrCp"},
    {"mnuConGer", "mnuConCatSitu", "8.1.4.12", "8.1.4.12- Categoria", C::Window, "frmConCatSitu"},
    {"mnuConGer", "mnuConDocSitu", "8.1.4.13", "8.1.4.13- Documento", C::Window, "frmConDocSitu"},
    {"mnuCon", "mnuConSQLCad", "8.1.5", "8.1.5- Consultas Personalizadas", C::Window, "frmConSQLCad"},
    {"", "mnuRel", "8.2", "8.2- &Relatório", C::Submenu, ""},
    {"mnuRel", "mnuRelPag", "8.2.1", "8.2.1- &Pagar", C::Submenu, ""},
    {"mnuRelPag", "mnuRelPagPos", "8.2.1.1", "8.2.1.1- Posição por Documento", C::Window, "frmRelPagPos"},
    {"mnuRelPag", "mnuPagRelUac", "8.2.1.2", "8.2.1.2- Posição por Aplicação/Categoria", C::Window, "frmPagRelUac"},
    {"mnuRelPag", "mnuRelPagBan", "8.2.1.3", "8.2.1.3- Posição por Banco", C::Window, "frmRelPagBan"},
    {"mnuRelPag", "mnuRelPagPoa", "8.2.1.4", "8.2.1.4- Posição em Aberto (Retroativo)", C::Window, "frmRelPagPoa"},
    {"mnuRelPag", "mnuRelPagCon", "8.2.1.5", "8.2.1.5- Documentos a Pagar - Conferência", C::Window, "frmRelPagCon"},
    {"mnuRelPag", "mnuRelPagRec", "8.2.1.6", "8.2.1.6- Recibo de Pagamento", C::Window, "frmRelPagRec"},
    {"mnuRel", "mnuRelRec", "8.2.2", "8.2.2- &Receber", C::Submenu, ""},
    {"mnuRelRec", "mnuRelRecPos", "8.2.2.1", "8.2.2.1- Posição por Documento", C::Window, "frmRelRecPos"},
    {"mnuRelRec", "mnuRecRelUac", "8.2.2.2", "8.2.2.2- Posição por Aplicação/Categoria", C::Window, "frmRecRelUac"},
    {"mnuRelRec", "mnuRelRecBan", "8.2.2.3", "8.2.2.3- Posição por Banco", C::Window, "frmRelRecBan"},
    {"mnuRelRec", "mnuRelRecPoa", "8.2.2.4", "8.2.2.4- Posição em Aberto (Retroativo)", C::Window, "frmRelRecPoa"},
    {"mnuRelRec", "mnuRelRecPba", "8.2.2.5", "8.2.2.5- Posição em Aberto (Retroativo) por Cart. de Cobrança", C::Window, "frmRelRecPba"},
    {"mnuRelRec", "mnuRelRecCon", "8.2.2.6", "8.2.2.6- Documentos a Receber - Conferência", C::Window, "frmRelRecCon"},
    {"mnuRelRec", "mnuRelRecPoI", "8.2.2.7", "8.2.2.7- Posição Mensal de Impostos na fonte", C::Window, "frmRelRecPoI"},
    {"mnuRelRec", "mnuRelRecRec", "8.2.2.8", "8.2.2.8- Recibo de Confirmação de Recebimento", C::Window, "frmRelRecRec"},
    {"", "mnuCotacao", "", "C&otação", C::Window, "frmConTabCot"},
    {"", "mnuCalculadora", "", "C&alculadora", C::Calculator, ""},
    {"", "mnuEMail", "", "&EMail", C::Submenu, ""},
    {"mnuEMail", "mnuMovEmlEn", "", "Novo", C::Window, "frmMovEMLEn"},
    {"mnuEMail", "mnuConEMLGer", "", "Consulta", C::Window, "frmConEMLGer"},
    {"", "mnuJanela", "", "&Janela", C::Submenu, ""},
    {"mnuJanela", "mnuJanCas", "", "&Cascata", C::Cascade, ""},
    {"mnuJanela", "mnuJanLad", "", "&Lado a Lado", C::Tile, ""},
    {"mnuJanela", "mnuTabAmb", "", "Parâmetros de Telas", C::Window, "frmTabAmb"},
    {"", "mnuAjuda", "", "&?", C::Submenu, ""},
    {"mnuAjuda", "mnuAjudaAjuda", "", "Ajuda", C::Help, ""},
    {"mnuAjuda", "mnuAjudaSobre", "", "Sobre", C::Window, "frmSobre"},
    {"mnuAjuda", "mnuGridConFun", "", "Consulta Funções", C::Window, "frmGridConFun"},
    {"mnuAjuda", "mnuGridCNoti", "", "Notificações", C::Window, "frmGridCNoti"},
    {"", "mnuVolta", "", "&Voltar", C::Back, ""},
    {"", "mnuSai", "", "&Sair", C::Quit, ""},
};

} // namespace

// The span looks straight into kTree, which lives as long as the program, so callers may keep it
// or the addresses of its items and must not free them. Because a parent's row stands before the
// rows that name it, one forward pass can build the menus: mnuCon is met first, then mnuConEmp
// inside it, then mnuConposGer inside that. A new row must keep this order.
std::span<const MenuItem> menuTree()
{
    return kTree;
}

// Scans from the top and gives the address of the first match, so a name used twice would hide the
// later row. Following the parents upwards ends by itself: mnuConRecPos leads to mnuConRec, that
// to mnuCon, whose parent is empty, and since no row has an empty name the next lookup gives
// nullptr.
const MenuItem* findMenuItem(const QString& name)
{
    // Upper and lower case count: the table has mnuConposGer, so asking for mnuConPosGer finds
    // nothing. The comparison reads the names as Latin-1, which fits as long as they stay plain
    // ASCII.
    for (const MenuItem& item : kTree)
        if (name == QLatin1String(item.name))
            return &item;
    return nullptr;
}

QString FunctionCode(const QString& menuNumber)
{
    // Without this test an unnumbered item such as mnuSai would get eight blanks, and isEmpty()
    // could no longer tell it from a numbered one.
    if (menuNumber.isEmpty())
        return {};
    return QString(menuNumber).remove(u'.').leftJustified(8);
}

int HelpContext(const QString& menuNumber)
{
    // toInt() gives 0 when the text is not a number, so an empty menu number needs no test of its
    // own here. A number holding anything but digits and points would also end as 0, with no sign
    // of the failure.
    return QString(menuNumber).remove(u'.').toInt();
}

// Wraps the factory in a lambda that holds a copy and drops the arguments, so a window registered
// this way does not see what OpenWindow() passes. An empty factory is handled apart because a
// lambda around it would count as a filled opener: the name would stay registered, and opening it
// would throw std::bad_function_call. The name must match the table's window column letter for
// letter, which can differ from the item's own name: mnuConEmpSitC1 opens frmConEmpSitc.
void registerWindow(const QString& windowName, WindowFactory factory)
{
    // The menu opens its windows without arguments.
    registerOpener(windowName, factory ? WindowOpener([factory](const QVariantMap&) { return factory(); }) : WindowOpener());
}

// Answers from the registry alone and makes no window. True promises only that an opener exists;
// createWindow() may still give nullptr. Windows registered with registerOpener() count as well.
bool isWindowRegistered(const QString& windowName)
{
    return hasOpener(windowName);
}

// Runs the opener on each call and goes past the presenter. It does none of what OpenWindow() does
// for a window on its own: no show(), no object name, no WA_DeleteOnClose, so the caller has to
// see to these and to the window's lifetime. An opener that expects arguments gets an empty map
// here and must cope with that.
QWidget* createWindow(const QString& windowName)
{
    return CreateWindow(windowName);
}

} // namespace fin
